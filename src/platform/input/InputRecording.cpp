#include "platform/input/InputRecording.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace df {
namespace {
const char* KindName(InputEvent::Kind k) {
    switch (k) {
        case InputEvent::Kind::FingerDown: return "down";
        case InputEvent::Kind::FingerMove: return "move";
        case InputEvent::Kind::FingerUp: return "up";
        case InputEvent::Kind::FingerCancel: return "cancel";
        case InputEvent::Kind::BackKey: return "back";
        case InputEvent::Kind::Shake: return "shake";
    }
    return "";
}
std::optional<InputEvent::Kind> KindOf(const std::string& s) {
    for (auto k : {InputEvent::Kind::FingerDown, InputEvent::Kind::FingerMove, InputEvent::Kind::FingerUp,
                   InputEvent::Kind::FingerCancel, InputEvent::Kind::BackKey, InputEvent::Kind::Shake})
        if (s == KindName(k)) return k;
    return std::nullopt;
}
}  // namespace

float InputRecording::FrameTime(int64_t frame) const {
    if (frame >= 1 && frame <= static_cast<int64_t>(frameTimes.size())) return frameTimes[static_cast<size_t>(frame - 1)];
    return frameTime;
}

std::optional<InputRecording> InputRecording::Load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read recording " + file;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = file + ": not a JSON object";
        return std::nullopt;
    }
    InputRecording r;
    // The field being read, so a wrong type names where it is.
    std::string field = "version";
    try {
        if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"].get<int>() != 1) {
            error = file + ": unsupported version " + (doc.contains("version") ? doc["version"].dump() : "(none)") +
                    " (expected 1)";
            return std::nullopt;
        }
        field = "level";
        r.level = doc.at("level").get<std::string>();
        field = "seed";
        r.seed = doc.value("seed", uint64_t{1});
        field = "screen";
        if (doc.contains("screen")) r.screen = {doc["screen"].at(0).get<float>(), doc["screen"].at(1).get<float>()};
        field = "frameTime";
        r.frameTime = doc.value("frameTime", 1.0f / 60.0f);
        if (!(r.frameTime > 0.0f && r.frameTime < 1.0f)) {
            error = file + ": frameTime must be between 0 and 1 second";
            return std::nullopt;
        }
        field = "frameTimes";
        if (doc.contains("frameTimes")) r.frameTimes = doc["frameTimes"].get<std::vector<float>>();
        field = "events";
        int64_t last = 0;
        const auto& events = doc.at("events");
        if (!events.is_array()) {
            error = file + ": events must be an array";
            return std::nullopt;
        }
        for (size_t i = 0; i < events.size(); ++i) {
            const auto& e = events[i];
            std::string where = file + ": event " + std::to_string(i);
            field = "events[" + std::to_string(i) + "]";
            Entry entry;
            entry.frame = e.at("frame").get<int64_t>();
            std::string kindName = e.at("kind").get<std::string>();
            auto kind = KindOf(kindName);
            if (!kind) {
                error = where + ": unknown kind '" + kindName + "' (down, move, up, cancel, back or shake)";
                return std::nullopt;
            }
            if (entry.frame < 1) {
                error = where + ": frame " + std::to_string(entry.frame) + " (frames count from 1)";
                return std::nullopt;
            }
            if (entry.frame < last) {
                error = where + ": out of order, frame " + std::to_string(entry.frame) + " after frame " +
                        std::to_string(last);
                return std::nullopt;
            }
            entry.kind = *kind;
            entry.finger = e.value("finger", 0);
            if (e.contains("at")) entry.at = {e["at"].at(0).get<float>(), e["at"].at(1).get<float>()};
            last = entry.frame;
            r.events.push_back(entry);
        }
    } catch (const nlohmann::json::exception& ex) {
        error = file + ": " + field + ": " + ex.what();
        return std::nullopt;
    }
    return r;
}

bool InputRecording::Save(const std::string& file, std::string& error) const {
    nlohmann::ordered_json doc;
    doc["version"] = 1;
    doc["level"] = level;
    doc["seed"] = seed;
    doc["screen"] = {screen.x, screen.y};
    doc["frameTime"] = frameTime;
    if (!frameTimes.empty()) doc["frameTimes"] = frameTimes;
    auto list = nlohmann::ordered_json::array();
    for (const auto& e : events) {
        nlohmann::ordered_json j;
        j["frame"] = e.frame;
        j["kind"] = KindName(e.kind);
        j["finger"] = e.finger;
        j["at"] = {std::round(e.at.x * 10000.0f) / 10000.0f, std::round(e.at.y * 10000.0f) / 10000.0f};
        list.push_back(j);
    }
    doc["events"] = list;
    std::ofstream out(file);
    if (!out) {
        error = "cannot write recording " + file;
        return false;
    }
    out << doc.dump(1) << "\n";
    return static_cast<bool>(out);
}

void TouchRecorder::Note(const Touch& touch, Vec2 world) {
    InputEvent::Kind kind;
    switch (touch.phase) {
        case TouchPhase::Began: kind = InputEvent::Kind::FingerDown; break;
        case TouchPhase::Moved: kind = InputEvent::Kind::FingerMove; break;
        case TouchPhase::Ended: kind = InputEvent::Kind::FingerUp; break;
        case TouchPhase::Canceled: kind = InputEvent::Kind::FingerCancel; break;
        default: return;
    }
    recording.events.push_back({GetScene().GetTime().FrameCount(), kind, touch.fingerId, world});
}

void TouchReplayer::SetRecording(InputRecording recording) {
    _recording = std::move(recording);
    _next = 0;
}

void TouchReplayer::FeedNextFrame() {
    int64_t frame = GetScene().GetTime().FrameCount() + 1;
    InputSystem& input = GetScene().GetSystem<InputSystem>();
    Camera* cam = Camera::Main(GetScene());
    while (_next < _recording.events.size() && _recording.events[_next].frame <= frame) {
        const auto& e = _recording.events[_next++];
        Vec2 screen{};
        if (cam) {
            Vec3 s = cam->WorldToScreenPoint({e.at.x, e.at.y, 0});
            screen = {s.x, s.y};
        }
        InputEvent ev{e.kind, e.finger, screen, e.at};
        input.Feed(ev);
    }
}

}  // namespace df
