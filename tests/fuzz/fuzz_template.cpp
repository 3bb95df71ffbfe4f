// A level or chunk template file: read, checked against every component's fields (which builds
// a scratch copy), then built into a scene and stepped a few frames as a level would be.
#include "FuzzSupport.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace df;
    fuzz::SetUp();
    std::string error;
    std::shared_ptr<Template> t = Template::FromText(fuzz::Text(data, size), "Levels/Fuzz", error);
    if (!t) return 0;
    Scene scene("fuzz");
    scene.Instantiate(*t);
    for (int i = 0; i < 3; ++i) scene.Frame(1.0f / 60.0f);
    return 0;
}
