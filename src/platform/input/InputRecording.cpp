/*
 * Reads and writes touch recordings as JSON, captures them from live touches and feeds them back
 * into the input queue. FromText checks values before storing them and reports the first problem
 * through error, so a caller gets a whole recording or none. TouchRecorder stamps touches with the
 * current frame number; TouchReplayer walks such a list with a cursor and works one frame ahead,
 * because InputSystem takes in queued events in its BeforeUpdate. Replay relies on events being
 * sorted by frame, which FromText enforces.
 */
#include "platform/input/InputRecording.h"

#include <cmath>
#include <cstdint>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace df {
namespace {
// Save writes these names and KindOf searches them, so a kind reads back as it was written; a new
// kind needs an entry here and in KindOf's list.
const char* KindName(InputEvent::Kind k) {
    switch (k) {
        case InputEvent::Kind::FingerDown: return "down";
        case InputEvent::Kind::FingerMove: return "move";
        case InputEvent::Kind::FingerUp: return "up";
        case InputEvent::Kind::FingerCancel: return "cancel";
        case InputEvent::Kind::BackKey: return "back";
        case InputEvent::Kind::Shake: return "shake";
        case InputEvent::Kind::DebugKey: return "debug";
    }
    return "";
}
std::optional<InputEvent::Kind> KindOf(const std::string& s) {
    for (auto k : {InputEvent::Kind::FingerDown, InputEvent::Kind::FingerMove, InputEvent::Kind::FingerUp,
                   InputEvent::Kind::FingerCancel, InputEvent::Kind::BackKey, InputEvent::Kind::Shake,
                   InputEvent::Kind::DebugKey})
        if (s == KindName(k)) return k;
    return std::nullopt;
}
}  // namespace

float InputRecording::FrameTime(int64_t frame) const {
    // Frame 1 is at index 0, so with three entries frame 3 reads index 2, while frame 4 falls back
    // to frameTime, as does frame 0.
    if (frame >= 1 && frame <= static_cast<int64_t>(frameTimes.size())) return frameTimes[static_cast<size_t>(frame - 1)];
    return frameTime;
}

std::optional<InputRecording> InputRecording::Load(const std::string& file, std::string& error) {
    std::string why;
    std::optional<std::string> text = ReadTextFile(file, why);
    if (!text) {
        // This compares the exact text ReadTextFile reports, so a change of that wording changes
        // which message appears here.
        error = why == "cannot be read" ? "cannot read recording " + file : "recording " + file + " " + why;
        return std::nullopt;
    }
    return FromText(*text, file, error);
}

namespace {

// A finite number in [min, max], read without converting first: a huge value converted to
// float or int is garbage (or undefined) before any check could see it.
bool NumberIn(const nlohmann::json& v, double min, double max, double& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max) return false;
    out = d;
    return true;
}

bool IntegerIn(const nlohmann::json& v, int64_t min, int64_t max, int64_t& out) {
    // The library stores a parsed non-negative integer as unsigned. Comparing before the cast
    // keeps 18446744073709551615 from turning into -1 and passing when min is negative. max must
    // not be negative, and out may be written even when the result is false.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(max)) return false;
        out = static_cast<int64_t>(v.get<uint64_t>());
        return out >= min;
    }
    if (!v.is_number_integer()) return false;
    out = v.get<int64_t>();
    return out >= min && out <= max;
}

std::string FrameTimeRule() {
    // std::to_string prints six decimals, so the cuts leave "0.001" from 0.001000 and "1.0" from
    // 1.000000; limits with other digit counts need other cuts.
    return "between " + std::to_string(InputRecording::kMinFrameTime).substr(0, 5) + " and " +
           std::to_string(InputRecording::kMaxFrameTime).substr(0, 3) + " second";
}

}  // namespace

std::optional<InputRecording> InputRecording::FromText(std::string_view text, const std::string& file,
                                                       std::string& error) {
    std::string why;
    std::optional<nlohmann::json> parsed = ParseJson(text, why);
    if (!parsed || !parsed->is_object()) {
        error = file + ": not a JSON object" + (parsed ? std::string() : " (" + why + ")");
        return std::nullopt;
    }
    const nlohmann::json& doc = *parsed;
    InputRecording r;
    // The field being read, so a wrong type names where it is.
    std::string field = "version";
    auto fail = [&](const std::string& what) {
        error = file + ": " + what;
        return std::nullopt;
    };
    try {
        // The type is tested before the read, so 1.0 or "1" is refused as a version rather than
        // converted.
        if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"].get<int64_t>() != 1)
            return fail("unsupported version " +
                        (doc.contains("version") ? JsonForMessage(doc["version"]) : std::string("(none)")) +
                        " (expected 1)");
        field = "level";
        // at and get throw on a missing key or a wrong type. The catch below turns that into an
        // error naming field, so field has to be updated before such a read.
        r.level = doc.at("level").get<std::string>();
        if (doc.contains("seed")) {
            const auto& seed = doc["seed"];
            // The signed read is done only for values not stored as unsigned, since a seed above
            // INT64_MAX would look negative through int64_t.
            if (!seed.is_number_integer() || (!seed.is_number_unsigned() && seed.get<int64_t>() < 0))
                return fail("seed: " + JsonForMessage(seed) + " (expected a whole number from 0)");
            r.seed = seed.get<uint64_t>();
        }
        if (doc.contains("screen")) {
            const auto& screen = doc["screen"];
            double w = 0, h = 0;
            if (!screen.is_array() || screen.size() != 2 || !NumberIn(screen[0], 1, kMaxScreenSide, w) ||
                !NumberIn(screen[1], 1, kMaxScreenSide, h))
                return fail("screen: " + JsonForMessage(screen) + " (expected [width, height] from 1 to " +
                            std::to_string(static_cast<int>(kMaxScreenSide)) + " pixels)");
            r.screen = {static_cast<float>(w), static_cast<float>(h)};
        }
        if (doc.contains("frameTime")) {
            double t = 0;
            if (!NumberIn(doc["frameTime"], kMinFrameTime, kMaxFrameTime, t))
                return fail("frameTime must be " + FrameTimeRule() + ", got " + JsonForMessage(doc["frameTime"]));
            r.frameTime = static_cast<float>(t);
        }
        if (doc.contains("frameTimes")) {
            const auto& times = doc["frameTimes"];
            if (!times.is_array()) return fail("frameTimes must be an array");
            r.frameTimes.reserve(times.size());
            for (size_t i = 0; i < times.size(); ++i) {
                double t = 0;
                if (!NumberIn(times[i], kMinFrameTime, kMaxFrameTime, t))
                    return fail("frameTimes[" + std::to_string(i) + "] must be " + FrameTimeRule() + ", got " +
                                JsonForMessage(times[i]));
                r.frameTimes.push_back(static_cast<float>(t));
            }
        }
        field = "events";
        // Starting at 0 lets the first event have any valid frame. Equal frames pass, since
        // several fingers can act in one frame; only a step back is refused.
        int64_t last = 0;
        const auto& events = doc.at("events");
        if (!events.is_array()) return fail("events must be an array");
        for (size_t i = 0; i < events.size(); ++i) {
            const auto& e = events[i];
            std::string where = "event " + std::to_string(i);
            field = "events[" + std::to_string(i) + "]";
            if (!e.is_object()) return fail(where + ": expected an object, got " + JsonForMessage(e));
            Entry entry;
            // The whole int64_t range is accepted here so that a frame of 0 or one past kMaxFrame
            // reaches the checks below, which give a more exact message.
            if (!e.contains("frame") || !IntegerIn(e["frame"], INT64_MIN, INT64_MAX, entry.frame))
                return fail(where + ": frame " + (e.contains("frame") ? JsonForMessage(e["frame"]) : "(none)") +
                            " (expected a whole number)");
            std::string kindName = e.at("kind").get<std::string>();
            auto kind = KindOf(kindName);
            if (!kind) return fail(where + ": unknown kind '" + kindName + "' (down, move, up, cancel, back or shake)");
            if (entry.frame < 1) return fail(where + ": frame " + std::to_string(entry.frame) + " (frames count from 1)");
            if (entry.frame > kMaxFrame)
                return fail(where + ": frame " + std::to_string(entry.frame) + " (at most " +
                            std::to_string(kMaxFrame) + ")");
            if (entry.frame < last)
                return fail(where + ": out of order, frame " + std::to_string(entry.frame) + " after frame " +
                            std::to_string(last));
            entry.kind = *kind;
            if (e.contains("finger")) {
                int64_t finger = 0;
                if (!IntegerIn(e["finger"], 0, kMaxFinger, finger))
                    return fail(where + ": finger " + JsonForMessage(e["finger"]) + " (expected 0 to " +
                                std::to_string(kMaxFinger) + ")");
                entry.finger = static_cast<int>(finger);
            }
            if (e.contains("at")) {
                const auto& at = e["at"];
                double x = 0, y = 0;
                if (!at.is_array() || at.size() != 2 || !NumberIn(at[0], -kMaxCoordinate, kMaxCoordinate, x) ||
                    !NumberIn(at[1], -kMaxCoordinate, kMaxCoordinate, y))
                    return fail(field + ": at: " + JsonForMessage(at) + " (expected [x, y] in world units)");
                entry.at = {static_cast<float>(x), static_cast<float>(y)};
            }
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
    // Without this key a reader uses frameTime for each frame, so an empty list needs no entry.
    if (!frameTimes.empty()) doc["frameTimes"] = frameTimes;
    auto list = nlohmann::ordered_json::array();
    for (const auto& e : events) {
        nlohmann::ordered_json j;
        j["frame"] = e.frame;
        j["kind"] = KindName(e.kind);
        j["finger"] = e.finger;
        // Rounds to four decimals: 0.123456 becomes 1234.56, then 1235, then 0.1235.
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
        // Stationary touches add nothing, so a finger held still leaves entries just for its down
        // and its up.
        default: return;
    }
    recording.events.push_back({GetScene().GetTime().FrameCount(), kind, touch.fingerId, world});
}

void TouchReplayer::SetRecording(InputRecording recording) {
    _recording = std::move(recording);
    // The cursor counted through the recording just replaced; back at 0, the new one plays from
    // its first event.
    _next = 0;
}

void TouchReplayer::FeedNextFrame() {
    // With FrameCount at 29 this feeds frame 30, whose BeforeUpdate then finds the events queued.
    int64_t frame = GetScene().GetTime().FrameCount() + 1;
    InputSystem& input = GetScene().GetSystem<InputSystem>();
    Camera* cam = Camera::Main(GetScene());
    // The <= also feeds events whose frame has already passed, so a late start delays them instead
    // of blocking the cursor. Events need to be in frame order, as the loop stops at the first
    // later one.
    while (_next < _recording.events.size() && _recording.events[_next].frame <= frame) {
        const auto& e = _recording.events[_next++];
        Vec2 screen{};
        // Without a main camera the screen position stays at its default, but the event still
        // carries the world point.
        if (cam) {
            // Recorded points lie on the plane z = 0. The pixels come from the camera as it is
            // now, so they can differ from those seen while recording.
            Vec3 s = cam->WorldToScreenPoint({e.at.x, e.at.y, 0});
            screen = {s.x, s.y};
        }
        InputEvent ev{e.kind, e.finger, screen, e.at};
        input.Feed(ev);
    }
}

}  // namespace df
