// JsonStoreImg: the picture store of the promotion catalogue, on "CanvMoreApps", one per run.
// On the first frame the catalogue has arrived it reads every entry's picture path and then
// downloads the pictures one at a time, in entry order; each becomes a hidden holder object
// "something<i>" under its own object, so entry i is always child i + 1. A picture that fails
// to arrive or decode still gets its holder, showing the placeholder picture. Each picture is
// kept at the size a tile draws it (scaled down on decode), and all of them together within
// kPictureBudgetBytes: once that is spent, the remaining entries show the placeholder and are
// not downloaded, so a catalogue of any length costs a bounded amount of memory.
// Depends on: JsonLoading, PPs, engine core, engine net, assets (Sprite), ui (SpriteRenderer).
#pragma once

#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/JsonNode.h"

#include <string>
#include <vector>

namespace game {

class JsonStoreImg : public engine::Behaviour {
public:
    std::string JsonTxt;                        // the catalogue text that was parsed
    engine::JsonNode itemdata;                  // the parsed catalogue
    engine::HttpRequest wwwpath;                // the picture request in flight
    std::vector<std::string> STRUTL;            // each entry's full picture address
    engine::Ref<engine::GameObject> sprGameObj; // the holder made last
    int totalDatafromJSON = 0;                  // number of catalogue entries
    bool canLoad = true;                        // the download has not started yet
    engine::Texture placeholder; // shown by the holder of a picture that did not come

    static inline engine::Ref<JsonStoreImg> json_store; // the live instance

    // Memory all downloaded pictures may take together (RGBA bytes).
    static constexpr size_t kPictureBudgetBytes = size_t{32} << 20;
    // The side of the square a picture is scaled down to fit: the tile's size on this screen.
    static int PictureSide();
    size_t pictureBytes = 0; // what the pictures kept so far take

    void Awake() override;
    void Update() override;
    // Makes the holder of entry i from a downloaded picture (or the placeholder when empty).
    void AddSprite(engine::Texture texture, int i);

    static void ResetShared() { json_store = engine::Ref<JsonStoreImg>(); }
    static void Register();

private:
    void LoadCatalogue();
    engine::Routine DownloadPictures();
    engine::Texture Placeholder();
};

} // namespace game
