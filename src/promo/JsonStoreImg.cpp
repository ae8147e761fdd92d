/*
 * Keeps one set of promotion pictures for the whole run. Awake claims json_store and makes the
 * object outlive scene changes; Update waits for JsonLoading::isJsonLoaded and then calls
 * LoadCatalogue once, which fills STRUTL and starts DownloadPictures. That routine passes the
 * entries to AddSprite in catalogue order, and the order matters: ReadJson and ReadJson2Btn find a
 * picture by the child position of its holder.
 */
#include "promo/JsonStoreImg.h"

#include "engine/assets/Sprite.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/LogText.h"
#include "engine/platform/Screen.h"
#include "engine/ui/SpriteRenderer.h"
#include "progress/PPs.h"
#include "promo/JsonLoading.h"

#include <algorithm>

namespace game {

void JsonStoreImg::Awake() {
    if (json_store) {
        // A later copy of the store: it goes before any behaviour on it runs (its JsonLoading
        // would post the catalogue again).
        gameObject().SetActive(false);
        gameObject().world().Destroy(gameObject());
        return;
    }
    json_store = this;
    gameObject().world().DontDestroyOnLoad(gameObject());
}

void JsonStoreImg::Update() {
    if (JsonLoading::isJsonLoaded && canLoad) LoadCatalogue();
}

void JsonStoreImg::LoadCatalogue() {
    // Lowered before the parse, so a text that fails to parse is tried once and not again on every
    // later frame.
    canLoad = false;
    JsonTxt = JsonLoading::steJSON;
    try {
        itemdata = engine::JsonNode::Parse(JsonTxt);
        const engine::JsonNode entries = itemdata["frontlink"];
        const size_t count = entries.Count();
        totalDatafromJSON = static_cast<int>(count);
        STRUTL.assign(count, "");
        for (size_t index = 0; index < count; ++index) {
            const size_t positions = entries[0].Count();
            for (size_t p = 0; p < positions; ++p) {
                const engine::JsonNode value = entries[index][p];
                // Position 0 holds the picture path, which is joined to the server address;
                // ReadJson takes the title from position 1 and the link from position 2.
                if (p == 0) STRUTL[index] = PPs::SERVERLINK() + value.Text();
            }
        }
        // Reached only when the whole catalogue was read; an exception before this leaves the
        // store without holders.
        StartRoutine(DownloadPictures());
    } catch (const std::exception& e) {
        engine::Log::Line("Error : " + engine::EscapeForLog(e.what()));
    }
}

// The sixth is rounded up, then held to the limits: a width of 1080 gives 180 and 1081 gives 181,
// while 320 gives 54, raised to 64, and 3840 gives 640, lowered to 512.
int JsonStoreImg::PictureSide() {
    // The more-apps tiles are a sixth of the screen's width (ReadJson); the menu's promotion
    // buttons are smaller.
    return std::clamp((engine::Screen::width() + 5) / 6, 64, 512);
}

engine::Routine JsonStoreImg::DownloadPictures() {
    const int side = PictureSide();
    const size_t largest = static_cast<size_t>(side) * static_cast<size_t>(side) * 4;
    for (size_t i = 0; i < STRUTL.size(); ++i) {
        // Tests with the largest size a picture can have, as its real size is known only after the
        // download. At side 512 that is 1 MiB, so 32 full-size pictures fit and the 33rd is
        // refused.
        if (pictureBytes + largest > kPictureBudgetBytes) {
            engine::Log::Line("[promo] pictures of " + std::to_string(i) +
                              " entries take what promotion pictures may; the other " +
                              std::to_string(STRUTL.size() - i) + " show the placeholder");
            // Goes on from the same i, so the entries left out still get holders and child
            // positions keep matching the catalogue.
            for (; i < STRUTL.size(); ++i)
                AddSprite(engine::Texture(), static_cast<int>(i));
            co_return;
        }
        wwwpath = engine::HttpClient::StartGetPicture(STRUTL[i], side);
        // wwwpath holds a single request, so the next one starts only after this picture has been
        // taken from it.
        co_await engine::until([this] { return wwwpath.isDone(); });
        const engine::Texture picture = wwwpath.texture();
        // A picture is charged at its real size; a failed one takes nothing from the budget.
        if (picture.valid())
            pictureBytes +=
                static_cast<size_t>(picture.width()) * static_cast<size_t>(picture.height()) * 4;
        AddSprite(picture, static_cast<int>(i));
    }
}

engine::Texture JsonStoreImg::Placeholder() {
    if (placeholder.valid()) return placeholder;
    // A plain mid-grey square with a lighter frame, made once.
    constexpr int kSide = 64;
    std::vector<uint8_t> rgba(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool frame = x < 3 || y < 3 || x >= kSide - 3 || y >= kSide - 3;
            // Four bytes a pixel, row after row: x = 1, y = 2 starts at (2 * 64 + 1) * 4 = 516.
            uint8_t* px = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
            px[0] = px[1] = px[2] = frame ? 200 : 120;
            px[3] = 255;
        }
    placeholder = engine::Texture::FromPixels(kSide, kSide, std::move(rgba));
    return placeholder;
}

void JsonStoreImg::AddSprite(engine::Texture texture, int i) {
    // Swapped in before the rectangle is made, so that the rectangle takes its size from the
    // texture really shown.
    if (!texture.valid()) texture = Placeholder();
    const engine::Rect whole{0.0f, 0.0f, static_cast<float>(texture.width()),
                             static_cast<float>(texture.height())};
    const engine::Sprite sprite = engine::Sprite::Create(texture, whole, glm::vec2(0.5f), 128.0f);
    engine::GameObject* holder = gameObject().world().CreateObject("something" + std::to_string(i));
    sprGameObj = holder;
    holder->transform().SetLocalScale(glm::vec3(1.0f));
    holder->transform().SetPosition(glm::vec3(-10.0f, -100.0f, -10.0f));
    holder->AddComponent<engine::SpriteRenderer>()->sprite = sprite;
    holder->SetParent(&gameObject(), true);
}

void JsonStoreImg::Register() {
    engine::ClassRegistry::Register<JsonStoreImg>("JsonStoreImg")
        .Field("placeholder", &JsonStoreImg::placeholder)
        .Field("canLoad", &JsonStoreImg::canLoad);
}

} // namespace game
