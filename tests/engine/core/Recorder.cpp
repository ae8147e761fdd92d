/*
 * Registers Recorder under the type name that scenes use, binding its fields and making Ping
 * callable by name through Invoke.
 */
#include "Recorder.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"

namespace coretest {

void RegisterTestClasses() {
    engine::ClassRegistry::Register<Recorder>("Recorder")
        .Field("label", &Recorder::label)
        .Field("start_routine", &Recorder::startRoutine)
        .Field("partner", &Recorder::partner)
        .Operation("Ping", &Recorder::Ping);
}

} // namespace coretest
