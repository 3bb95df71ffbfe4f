#!/usr/bin/env bash
# Builds the game and redraws the contact sheet from the shipped content: every level of
# assets/Levels at its start, at its finish (its solution replayed) and on its result panel, and
# the HUD at 9:16, 9:19.5, 3:4 and in a landscape window, and every screen and popup (opened with
# --screen) at 9:16 and in a landscape window. Full-size shots go to build/screens/
# (not in git); the thumbnails are combined into a few montage PNGs in docs/screens/.
#
#   ./scripts/screens.sh            # everything
#   ./scripts/screens.sh "Level 3"  # only these levels (the HUD sheet is drawn again too)
#   SCREENS_SHOOT=0 ./scripts/screens.sh  # only combine the shots already taken
#
# Needs ImageMagick (`montage`, apt package imagemagick) and rsvg-convert (librsvg2-bin) for the
# icon sheet: developers' tools, not the game's. It also crops the style guide's references
# (docs/art/) from the same shots.
# SCREENS_JOBS sets how many windows render at once (default 2; each renders on one core).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

command -v montage >/dev/null || { echo "screens.sh: needs ImageMagick's montage (apt-get install imagemagick)" >&2; exit 1; }
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUNEFALL_TESTS=OFF -DDUNEFALL_BENCH=OFF >/dev/null
cmake --build build/release --target dunefall dunefall-sim -j"${SCREENS_BUILD_JOBS:-4}" | tail -1

game=$root/build/release/app/dunefall
sim=$root/build/release/app/dunefall-sim
full=$root/build/screens
sheet=$root/docs/screens
data=$full/data
mkdir -p "$full" "$sheet"
rm -rf "$data"
export DUNEFALL_NO_AUDIO=1 SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=1
export game sim full data root

# One level: start, finish and result in one replay. The simulator says on which frame the truck
# is tapped and when the result screen is up; the window replay taps the truck the same way.
shoot_level() {
    local level=$1 solution="$root/assets/Solutions/$1.json" slug=${1// /_}
    local dir="$data/$slug" config=()
    # Levels that only a remote configuration brings into the game are shot under it.
    case "$level" in
        "Level Bonus Snowball"*) config=(--remote-config "$root/tests/fixtures/new-bonus-levels.json") ;;
        "Level Shake")
            config=(--remote-config "$root/tests/fixtures/Shake/config.json")
            solution="$root/tests/fixtures/Shake/Level Shake.json"
            ;;
    esac
    mkdir -p "$dir"
    if [ ! -f "$solution" ]; then
        "$game" --data-dir "$dir" "${config[@]}" --level "$level" --shot "90:$full/$slug-start.png" >/dev/null 2>&1 ||
            echo "screens.sh: $level did not draw" >&2
        return
    fi
    local result tapped frames
    result=$("$sim" --data-dir "$dir/sim" "${config[@]}" play --level "$level" --replay "$solution" 2>/dev/null | tail -1)
    tapped=$(sed -n 's/.*"tappedFrame":\([0-9]*\).*/\1/p' <<<"$result")
    frames=$(sed -n 's/.*"frames":\([0-9]*\).*/\1/p' <<<"$result")
    local shots=(--shot "90:$full/$slug-start.png")
    if [ -n "$tapped" ]; then
        shots+=(--shot "$((tapped - 2)):$full/$slug-finish.png" --shot "$((frames + 75)):$full/$slug-result.png")
        # The style guide's motion reference: Level 3's truck driving off, frame by frame.
        if [ "$level" = "Level 3" ]; then
            for k in 1 2 3 4; do shots+=(--shot "$((tapped + 30 * k)):$full/$slug-drive-$k.png"); done
        fi
    else
        shots+=(--shot "$((frames > 90 ? frames : 91)):$full/$slug-finish.png")
        echo "screens.sh: $level's solution did not finish it: $result" >&2
    fi
    "$game" --data-dir "$dir/game" "${config[@]}" --replay "$solution" "${shots[@]}" >/dev/null 2>&1 ||
        echo "screens.sh: $level did not draw" >&2
}

# The HUD of one window size, on Level 3 as it opens.
shoot_hud() {
    local name=$1 w=$2 h=$3
    mkdir -p "$data/hud-$name"
    "$game" --data-dir "$data/hud-$name" --level "Level 3" --screen hud --width "$w" --height "$h" --shot "90:$full/hud-$name.png" \
        >/dev/null 2>&1 || echo "screens.sh: the $name HUD did not draw" >&2
}
# One car of the collection as the level's truck: Level 3's solution replayed with that car
# selected, shot just before the truck is tapped (the bed full, the stars up).
shoot_car() {
    local id=$1 solution="$root/assets/Solutions/Level 3.json"
    mkdir -p "$data/car-$id"
    local tapped
    tapped=$("$sim" --data-dir "$data/car-$id/sim" play --level "Level 3" --replay "$solution" 2>/dev/null | tail -1 |
        sed -n 's/.*"tappedFrame":\([0-9]*\).*/\1/p')
    "$game" --data-dir "$data/car-$id/game" --replay "$solution" --car "$id" --shot "$((${tapped:-600} - 2)):$full/car-$id.png" \
        >/dev/null 2>&1 || echo "screens.sh: car $id did not draw" >&2
}
# The victory screen of Level 3 from a fresh save: the pipe pouring into the car's silhouette,
# the buttons up, then the gems flying into the counter once next level is taken (the back key
# presses it). Then with car 1 one level short of unlocking: the new-car panel that offers it.
shoot_victory() {
    local solution="$root/assets/Solutions/Level 3.json" dir=$data/victory
    mkdir -p "$dir"
    local frames
    frames=$("$sim" --data-dir "$dir/sim" play --level "Level 3" --replay "$solution" 2>/dev/null | tail -1 |
        sed -n 's/.*"frames":\([0-9]*\).*/\1/p')
    frames=${frames:-780}
    python3 - "$solution" "$dir/next.json" "$((frames + 296))" <<'PY'
import json, sys
recording = json.load(open(sys.argv[1]))
recording["events"].append({"frame": int(sys.argv[3]), "kind": "back"})
json.dump(recording, open(sys.argv[2], "w"))
PY
    "$game" --data-dir "$dir/plain" --replay "$dir/next.json" --shot "$((frames + 110)):$full/victory-car-stand.png" \
        --shot "$((frames + 280)):$full/victory-screen.png" --shot "$((frames + 318)):$full/victory-gems.png" \
        >/dev/null 2>&1 || echo "screens.sh: the victory screen did not draw" >&2
    "$sim" --data-dir "$dir/game" save --set CarsDataVersion=1 --set Car1UnlockProgress=100 >/dev/null 2>&1
    "$game" --data-dir "$dir/game" --replay "$solution" --shot "$((frames + 330)):$full/victory-new-car.png" \
        >/dev/null 2>&1 || echo "screens.sh: the new-car panel did not draw" >&2
}
# A popup opened by a key on Level 3 ("back": the stuck level's restart offer, "debug": the
# testers' panel of debug builds).
shoot_key() {
    local name=$1 key=$2
    mkdir -p "$data/key-$name"
    printf '{"version": 1, "level": "Level 3", "seed": 1, "screen": [540, 960], "frameTime": 0.016666666666666666, "events": [{"frame": 60, "kind": "%s"}]}\n' \
        "$key" >"$data/key-$name/keys.json"
    "$game" --data-dir "$data/key-$name" --debug-panel --screen hud --replay "$data/key-$name/keys.json" --shot "100:$full/popup-$name.png" \
        >/dev/null 2>&1 || echo "screens.sh: the $name popup did not draw" >&2
}
# The ball collection: every skin on a ball (large, at phone size, waiting grey); each effect
# on Level 3 while its balls pour down; colour schemes on Level 5 (ordinary ones, bonus, neon).
shoot_balls() {
    mkdir -p "$data/balls"
    "$game" --data-dir "$data/balls" --ball-sheet "$full/balls-skins.png" --width 1000 --height 1100 >/dev/null 2>&1 ||
        echo "screens.sh: the ball sheet did not draw" >&2
}
shoot_effect() {
    local effect=$1
    mkdir -p "$data/effect-$effect"
    "$game" --data-dir "$data/effect-$effect" --replay "$root/assets/Solutions/Level 3.json" --effect "$effect" --skin 3 \
        --shot "170:$full/balls-effect-$effect.png" >/dev/null 2>&1 || echo "screens.sh: effect $effect did not draw" >&2
}
shoot_scheme() {
    local scheme=$1
    mkdir -p "$data/scheme-$scheme"
    "$game" --data-dir "$data/scheme-$scheme" --level "Level 5" --scheme "$scheme" --shot "90:$full/balls-scheme-$scheme.png" \
        >/dev/null 2>&1 || echo "screens.sh: scheme $scheme did not draw" >&2
}
# One screen or popup, opened by its key, in one window size.
shoot_screen() {
    local key=$1 name=$2 w=$3 h=$4 frame=60
    # The victory screen's buttons come once its car stand has filled.
    [ "$key" = winCommon ] && frame=260
    mkdir -p "$data/screen-$key-$name"
    "$game" --data-dir "$data/screen-$key-$name" --level "Level 3" --screen "$key" --width "$w" --height "$h" \
        --shot "$frame:$full/screen-$key-$name.png" >/dev/null 2>&1 || echo "screens.sh: the $key screen did not draw" >&2
}
screens=(loading mainMenu tutorial settings shop shop1 shop2 shop3 winCommon winBonus cityTeaser rateApp blocker sandCity)
export -f shoot_level shoot_hud shoot_key shoot_balls shoot_effect shoot_scheme shoot_screen shoot_car shoot_victory

if [ $# -gt 0 ]; then
    levels=("$@")
else
    levels=()
    for f in assets/Levels/*.json; do levels+=("$(basename "$f" .json)"); done
    # Three generated levels past the catalogue (main level numbers, 1-based: seeds 57, 71, 100).
    levels+=(58 72 101)
fi
# Main levels in their number order, then the rest by name.
mapfile -t levels < <(printf '%s\n' "${levels[@]}" | sort -V)

jobs=${SCREENS_JOBS:-2}
# SCREENS_SHOOT=0 only combines the shots already in build/screens (after a change to the sheets).
[ "${SCREENS_SHOOT:-1}" = 0 ] || {
    for l in "${levels[@]}"; do printf 'level\t%s\n' "$l"; done
    printf 'hud\t9x16\t540\t960\nhud\t9x19.5\t540\t1170\nhud\t3x4\t720\t960\nhud\tlandscape\t1280\t720\n'
    printf 'key\tforce-restart\tback\nkey\tdebug\tdebug\n'
    printf 'balls\n'
    printf 'victory\n'
    [ $# -gt 0 ] || for id in $(seq 0 19); do printf 'car\t%s\n' "$id"; done
    for e in 0 1 2 3; do printf 'effect\t%s\n' "$e"; done
    for c in 0 1 2 3 4 5; do printf 'scheme\t%s\n' "$c"; done
    for s in "${screens[@]}"; do printf 'screen\t%s\t9x16\t540\t960\nscreen\t%s\tlandscape\t1280\t720\n' "$s" "$s"; done
} | xargs -P "$jobs" -d '\n' -I{} bash -c 'IFS=$'"'"'\t'"'"' read -r kind a b c d <<<"{}"; case "$kind" in level) shoot_level "$a" ;; key) shoot_key "$a" "$b" ;; balls) shoot_balls ;; effect) shoot_effect "$a" ;; scheme) shoot_scheme "$a" ;; screen) shoot_screen "$a" "$b" "$c" "$d" ;; car) shoot_car "$a" ;; victory) shoot_victory ;; *) shoot_hud "$a" "$b" "$c" ;; esac'

# Thumbnails: each level a column of start, finish and result, seven levels to a sheet.
tile() {  # out, columns, thumbnail box, then "file|label" pairs
    local out=$1 cols=$2 thumb=$3
    shift 3
    local args=()
    for item in "$@"; do
        local f=${item%%|*} label=${item#*|}
        [ -f "$f" ] || f="xc:#dddddd"
        args+=(-label "$label" "$f")
    done
    montage "${args[@]}" -tile "${cols}x" -geometry "$thumb>+6+6" -background "#f4efe6" -font DejaVu-Sans -pointsize 13 \
        -strip -colors 256 "PNG8:$out"
}

if [ $# -eq 0 ]; then
    rm -f "$sheet"/levels-*.png
    page=1
    for ((i = 0; i < ${#levels[@]}; i += 7)); do
        part=("${levels[@]:i:7}")
        items=()
        for stage in start finish result; do
            for l in "${part[@]}"; do items+=("$full/${l// /_}-$stage.png|$l: $stage"); done
        done
        tile "$sheet/levels-$page.png" "${#part[@]}" 180x320 "${items[@]}"
        page=$((page + 1))
    done
fi
tile "$sheet/hud.png" 5 300x400 "$full/hud-9x16.png|9:16 (540x960)" "$full/hud-9x19.5.png|9:19.5 (540x1170)" \
    "$full/hud-3x4.png|3:4 (720x960)" "$full/hud-landscape.png|landscape (1280x720)" \
    "$full/Level_3-result.png|victory screen (Level 3)" "$full/popup-force-restart.png|stuck: restart offer" \
    "$full/popup-debug.png|debug panel (testers)"
tile "$sheet/balls.png" 1 1000x1100 "$full/balls-skins.png|the 27 skins: large, at phone size, waiting"
tile "$sheet/balls-looks.png" 5 240x427 "$full/balls-effect-0.png|effect 0: golden" "$full/balls-effect-1.png|effect 1: paint" \
    "$full/balls-effect-2.png|effect 2: liquid" "$full/balls-effect-3.png|effect 3: neon" \
    "$full/balls-scheme-0.png|scheme 0: desert" "$full/balls-scheme-1.png|scheme 1: coral" "$full/balls-scheme-2.png|scheme 2: moon" \
    "$full/balls-scheme-3.png|scheme 3: mint" "$full/balls-scheme-4.png|bonus scheme" "$full/balls-scheme-5.png|neon scheme"
items=()
for s in "${screens[@]}"; do items+=("$full/screen-$s-9x16.png|$s (9:16)" "$full/screen-$s-landscape.png|$s (landscape)"); done
tile "$sheet/screens.png" 4 300x400 "${items[@]}"
tile "$sheet/victory.png" 5 300x533 "$full/victory-car-stand.png|victory: the pipe fills the car's silhouette" \
    "$full/victory-screen.png|victory: the way on" "$full/victory-gems.png|victory: gems fly to the counter" \
    "$full/victory-new-car.png|new car panel" "$full/screen-winBonus-9x16.png|bonus victory"
# The car collection: each car parked full at Level 3's finish.
if [ $# -eq 0 ]; then
    cars=()
    for id in $(seq 0 19); do
        f=$full/car-$id.png
        [ -f "$f" ] && convert "$f" -crop 540x300+0+540 +repage "$full/car-$id-crop.png" && f=$full/car-$id-crop.png
        cars+=("$f|car $id")
    done
    tile "$sheet/cars.png" 4 270x150 "${cars[@]}"
fi
# The style guide's reference crops (docs/art.md), from the same shots.
art=$root/docs/art
mkdir -p "$art"
l3=$full/Level_3
if [ -f "$l3-finish.png" ]; then
    convert "$l3-finish.png" -crop 400x260+110+640 +repage -resize 50% -strip "PNG8:$art/toon.png"
    convert "$l3-finish.png" -crop 540x380+0+580 +repage -resize 50% -strip "PNG8:$art/world.png"
    convert "$l3-finish.png" -crop 540x420+0+540 +repage -resize 50% -strip "PNG8:$art/light.png"
    convert "$l3-start.png" -crop 540x110+0+0 +repage -resize 50% -strip "PNG8:$art/outline.png"
fi
if [ -f "$l3-result.png" ]; then
    convert "$l3-result.png" -crop 340x380+100+270 +repage -resize 60% -strip "PNG8:$art/panel.png"
    convert "$l3-result.png" -crop 320x80+110+270 +repage -strip "PNG8:$art/font.png"
fi
drives=()
for k in 1 2 3 4; do [ -f "$l3-drive-$k.png" ] && drives+=("$l3-drive-$k.png"); done
if [ ${#drives[@]} -gt 0 ]; then
    montage "${drives[@]}" -crop 540x760+0+200 -tile "${#drives[@]}x1" -geometry "160x225+2+2" -strip -colors 256 "PNG8:$art/motion.png"
fi
icons=()
for f in assets/Icons/*.svg; do
    rsvg-convert -w 64 -h 64 -b "#2ec4b6" "$f" -o "$full/icon-$(basename "$f" .svg).png" && icons+=("$full/icon-$(basename "$f" .svg).png")
done 2>/dev/null || true
[ ${#icons[@]} -gt 0 ] && montage "${icons[@]}" -tile "${#icons[@]}x1" -geometry +4+4 -strip "PNG8:$art/icons.png"
swatches=()
for c in 6ec3f4 d7f2fb b8e3cf 8fd19e e0a96d 7cc576 5c6478 ffd98e b97a4f d99a5b a9b3bf c9c0b3 ff5a5f fff4e0 3d405b a8e6ff ffc93c 7df9ff fffaf0 2ec4b6 ff8a5b; do
    swatches+=(-label "#$c" "xc:#$c")
done
montage "${swatches[@]}" -tile 7x -geometry 64x40+4+4 -pointsize 11 -font DejaVu-Sans -strip "PNG8:$art/palette.png"

du -ch "$sheet"/*.png | tail -1 | sed 's/total/in docs\/screens/'
