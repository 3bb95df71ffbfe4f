#!/usr/bin/env bash
# Fills tests/fuzz/corpus/ with seeds taken from the shipped content, one folder per target.
# Run again when the content formats change; the fuzzers start from these files.
#   tests/fuzz/make_corpus.sh [DUNEFALL_SIM]   (the simulator makes the save seed; default build/test)
set -euo pipefail
cd "$(dirname "$0")/../.."
SIM=${1:-build/test/app/dunefall-sim}
OUT=tests/fuzz/corpus
# Inputs the fuzzers found ("found-*") stay: each is a regression seed.
[ -d "$OUT" ] && find "$OUT" -type f ! -name 'found-*' -delete
mkdir -p "$OUT"/{fuzz_remote_config,fuzz_level_catalogue,fuzz_recording,fuzz_template,fuzz_panel_layout,fuzz_animator_controller,fuzz_save_prefs}

seed() {  # seed TARGET NAME < text
  cat > "$OUT/$1/$2"
}

cp assets/config/remote_config.json "$OUT/fuzz_remote_config/shipped.json"
# The built-in catalogue, written the way the remote configuration sends it.
python3 - "$OUT" <<'PY'
import json, re, sys
out = sys.argv[1]
src = open("src/levels/LevelConfig.cpp").read()
catalogue = {}
for field, key in [("levels", "levels"), ("bonusLevels", "bonusLevels"), ("fallbackLevels", "fallbackLevels"),
                   ("chunks", "chunks")]:
    m = re.search(r"c\." + field + r" = \{(.*?)\};", src, re.S)
    if m:
        catalogue[key] = re.findall(r'"([^"]*)"', m.group(1))
json.dump(catalogue, open(f"{out}/fuzz_level_catalogue/builtin.json", "w"), indent=1)
json.dump({"levels": catalogue.get("levels", [])[:3]}, open(f"{out}/fuzz_level_catalogue/short.json", "w"))
config = json.load(open("assets/config/remote_config.json"))
config["levelConfigJson"] = json.dumps({"levels": catalogue.get("levels", [])[:5]})
json.dump(config, open(f"{out}/fuzz_remote_config/with-catalogue.json", "w"), indent=1)
PY

# The three smallest recorded solutions keep the fuzzer's inputs short.
ls -S assets/Solutions/*.json | tail -3 | while read -r f; do
  cp "$f" "$OUT/fuzz_recording/$(basename "$f" | tr ' ' _)"
done

for f in assets/Levels/*.json assets/Devices/*.json assets/Prefabs/*.json assets/Balls/*.json assets/Ground/*.json assets/Trucks/*.json \
         assets/Chunks/*.json; do
  [ -f "$f" ] && cp "$f" "$OUT/fuzz_template/$(basename "$(dirname "$f")")-$(basename "$f" | tr ' ' _)"
done

# Inputs that once aborted or hung the game, kept so the fuzzer starts next to them (each is
# also a row of tests/shell/BadInputTest.cpp).
python3 - "$OUT" <<'PY'
import copy, json, sys
out = sys.argv[1] + "/fuzz_template/"
base = json.load(open("assets/Levels/Level 2.json"))
def walk(n, f):
    f(n)
    for c in n.get("children", []): walk(c, f)
def variant(name, fn):
    d = copy.deepcopy(base); walk(d["root"], fn); json.dump(d, open(out + name, "w"), indent=1)
def pos(n):
    if "position" in n: n["position"] = [3e38, 3e38, 0]
def scale(n):
    if "scale" in n: n["scale"] = [1e30, 1e30, 1]
def spawner(n):
    for c in n.get("components", []):
        if c["type"] == "BallSpawner": c["count"] = 1000000
variant("found-position-3e38.json", pos)
variant("found-scale-1e30.json", scale)
variant("found-spawner-million-balls.json", spawner)
PY

for f in assets/Panels/*.json; do
  [ -f "$f" ] && cp "$f" "$OUT/fuzz_panel_layout/$(basename "$f" | tr ' ' _)"
done
# A small panel of every layout kind, so the target has a seed before panels ship.
seed fuzz_panel_layout menu.json <<'JSON'
{"root": {"name": "Menu", "components": [{"type": "RectTransform"},
  {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
 "children": [
  {"name": "List", "components": [
    {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [600, 800]},
    {"type": "VerticalLayoutGroup", "spacing": 20, "padding": {"top": 40}, "childAlignment": 1,
     "childControlWidth": true, "childForceExpandWidth": true}],
   "children": [
    {"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [0, 160]},
      {"type": "Image", "color": "#3CB371"}, {"type": "Button", "targetGraphic": {"ref": "List/Play"}}],
     "children": [{"name": "Text", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Label", "text": "<b>Play</b>", "fontSize": 64, "color": "#FFFFFF"}]}]}]},
  {"name": "Grid", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.2], "sizeDelta": [0, 0]},
    {"type": "GridLayoutGroup", "cellSize": [100, 100], "spacing": [10, 10]},
    {"type": "ContentSizeFitter"}],
   "children": [{"name": "A", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}}
JSON

cp assets/animations/*.json "$OUT/fuzz_animator_controller/"

# A save as the player's progress holds it after the shipped levels were played.
data=$(mktemp -d)
"$SIM" --data-dir "$data" play --level 2 --replay "assets/Solutions/Level 2.json" >/dev/null 2>&1 || true
"$SIM" --data-dir "$data" save --dump > "$OUT/fuzz_save_prefs/after-level-2.json" 2>/dev/null
rm -rf "$data"
echo '{}' > "$OUT/fuzz_save_prefs/fresh.json"
# Every key the progress reads, some at the edges of their ranges.
seed fuzz_save_prefs many-keys.json <<'JSON'
{
 "CarsDataVersion": 0,
 "Gems": 2147483000,
 "GemsIncreaseStepsApproved": 3,
 "GemsIncreaseStepsPending": -4,
 "HasLuckyBox": 1,
 "HasRated": 0,
 "KeysAmount": 3,
 "Level": 2147483647,
 "Lucky_RewardsOpened": 9,
 "NextTargetCar": 19,
 "SandCityTeaserShown": 1,
 "SelectedCar": 25,
 "SoundOn": 1,
 "VibrationOn": 0,
 "VisualDataConstructionLevel": -1,
 "BallEffectOwned3": 1,
 "SelectedBallEffect": 99,
 "BallMeshBought0": 1,
 "BallMeshBought40": 1,
 "SelectedBallMesh": -7,
 "Car0Level": 3,
 "Car0LevelProgress": 214748364,
 "Car0UnlockProgress": 50,
 "Car0State": 3,
 "Car1State": 7,
 "Car2Level": 2147483647,
 "InitialGemsReceieved": 1,
 "NoAdsPurchased": 1,
 "SubscriptionStatus": 1,
 "SubscriptionIncomeDate": "253402300799",
 "SubscriptionDays": 12,
 "LevelStars5": 3,
 "Zoom": 0.5
}
JSON
echo "corpus: $(find "$OUT" -type f | wc -l) files, $(du -sh "$OUT" | cut -f1)"
