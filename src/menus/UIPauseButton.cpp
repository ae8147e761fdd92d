/*
 * Forwards a tap to the shared PlayPauseExit object, and does nothing while there is none.
 */
#include "menus/UIPauseButton.h"

#include "engine/core/ClassRegistry.h"
#include "menus/PlayPauseExit.h"

namespace game {

void UIPauseButton::OnClickPause() {
    if (PlayPauseExit* pause = PlayPauseExit::PPE_obj.Get()) pause->Pause();
}

void UIPauseButton::Register() {
    engine::ClassRegistry::Register<UIPauseButton>("UIPauseButton")
        .Operation("OnClickPause", &UIPauseButton::OnClickPause);
}

} // namespace game
