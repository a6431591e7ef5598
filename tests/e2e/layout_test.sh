#!/usr/bin/env bash
# The window's own regions at 96, 120 and 144 DPI: every navigation item lies where the
# layout puts it inside its frame, every picture is drawn at its place at the size the DPI
# asks for, from the picture drawn for that size, and the pointer is a hand over what can be
# clicked. A screenshot of each page at each DPI is kept under build/screenshots/ for review.
source "$(dirname "$0")/lib.sh"
e2e_init
RES="$MF_ROOT/src/ui/res"

# Frames (window twips): the side panel, the tool strips, the title strip.
SIDE="120 120"
STRIP="1920 960"
TITLE="1920 0"
# caption | frame | picture file | picture left top width height | label left top width height
# (inside the frame, twips)
ITEMS=(
  "Computer|$SIDE|group_computer|480 360 735 780|105 1125 1455 255"
  "Current User|$SIDE|group_user|480 1560 735 780|120 2355 1455 255"
  "IE|$SIDE|group_ie|480 2760 735 780|120 3510 1455 255"
  "About|$SIDE|logo|525 4080 645 420|120 4560 1455 255"
  "Donate|$SIDE|donate|480 7080 720 720|45 7800 1575 255"
  "Settings|$STRIP|strip_settings|360 285 330 330|120 645 855 255"
  "Misc|$STRIP|strip_misc|1320 285 330 330|1230 645 525 210"
)
IE_ITEMS=(
  "Settings|$STRIP|strip_settings|360 280 330 330|105 645 855 255"
  "Control Panel|$STRIP|strip_cpl|1560 285 330 330|1035 645 1365 210"
)
TITLE_PICTURES=("$TITLE|logo|2640 270 645 420" "$TITLE|banner|3360 240 3495 585")

min() { echo $(($1 < $2 ? $1 : $2)); }
max() { echo $(($1 > $2 ? $1 : $2)); }
picture_file() {  # NAME: the picture drawn for the DPI in use
  case $DPI in
    96) echo "$RES/$1.bmp" ;;
    120) echo "$RES/${1}_125.bmp" ;;
    144) echo "$RES/${1}_150.bmp" ;;
  esac
}
# Whether the window shows picture NAME with its top-left corner at pixel X,Y, pixel for pixel.
# Compares the picture's rows above ROWS (all of them when ROWS is not less): a current item's
# tinted caption keeps the rows the picture's white margin would overlap.
shows_picture() {  # SHOT NAME X Y ROWS
  local file width height
  file=$(picture_file "$2")
  read -r width height < <(identify -format '%w %h' "$file")
  [ "${5:-$height}" -lt "$height" ] && height=$5
  convert "$1" -crop "${width}x${height}+$3+$4" +repage "$E2E_TMP/crop.png"
  convert "$file" -crop "${width}x${height}+0+0" +repage "$E2E_TMP/want.png"
  compare -metric AE "$E2E_TMP/crop.png" "$E2E_TMP/want.png" null: 2>&1 | tr -d '\n'
}
# An item's window covers its picture and its caption: its place in the client area.
check_items() {  # SHOT ITEM...
  local shot=$1 spec caption frame file picture label fl ft pl pt pw ph ll lt lw lh left top
  shift
  for spec in "$@"; do
    IFS='|' read -r caption frame file picture label <<<"$spec"
    read -r fl ft <<<"$frame"
    read -r pl pt pw ph <<<"$picture"
    read -r ll lt lw lh <<<"$label"
    left=$(($(px "$fl") + $(min "$(px "$pl")" "$(px "$ll")")))
    top=$(($(px "$ft") + $(min "$(px "$pt")" "$(px "$lt")")))
    check "$(probe rect "$caption")" \
      "$left $top $(($(px "$fl") + $(max $(($(px "$pl") + $(px "$pw"))) $(($(px "$ll") + $(px "$lw")))))) $(($(px "$ft") + $(max $(($(px "$pt") + $(px "$ph"))) $(($(px "$lt") + $(px "$lh"))))))" \
      "$DPI DPI: the place of \"$caption\""
    check "$(shows_picture "$shot" "$file" $(($(px "$fl") + $(px "$pl"))) $(($(px "$ft") + $(px "$pt"))) \
      $(($(px "$lt") > $(px "$pt") ? $(px "$lt") - $(px "$pt") : 100000)))" 0 \
      "$DPI DPI: the picture of \"$caption\""
  done
}
# Opens a page by its navigation item and keeps a screenshot of it.
open_and_keep() {  # CAPTION SHOT_NAME
  local left top right bottom
  read -r left top right bottom <<<"$(probe rect "$1")"
  click_px $(((left + right) / 2)) $((top + 4))
  sleep 0.8
  keep_screenshot "$2"
}

# Over a navigation item's picture and caption the pointer is a hand; over the frame around
# them and over a check box it is the arrow.
check_pointer() {
  local left top right bottom arrow
  [ -x "$CURSOR_SHAPE" ] || { check "missing" "$CURSOR_SHAPE" "the pointer tool is built"; return; }
  arrow=$(pointer_at $(($(px 120) + 3)) $(($(px 120) + 3)))  # inside the side panel's border
  read -r left top right bottom <<<"$(probe rect IE)"
  local picture caption
  picture=$(pointer_at $(((left + right) / 2)) $((top + 4)))
  caption=$(pointer_at $(((left + right) / 2)) $((bottom - 3)))
  check "$([ "$picture" != "$arrow" ] && echo other)" other "$DPI DPI: a hand over a picture"
  check "$caption" "$picture" "$DPI DPI: the same hand over its caption"
  check "$(pointer_at $(($(px 1920) + $(px 240) + 4)) $(($(px 2040) + $(px 360) + 8)))" "$arrow" \
    "$DPI DPI: the arrow over a check box"
}

E2E_TMP=$(mktemp -d)
on_exit "rm -rf '$E2E_TMP'"
for dpi in 96 120 144; do
  use_dpi "$dpi"
  # The screenshots show the recycle bin's number box with its widest number.
  reg_add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\BitBucket' Percent REG_DWORD 100
  app_start
  sleep 0.5
  shot="$E2E_TMP/start.png"
  screenshot "$shot"
  keep_screenshot "dpi$dpi-computer-settings"
  check_items "$shot" "${ITEMS[@]}"
  check_pointer
  for spec in "${TITLE_PICTURES[@]}"; do
    IFS='|' read -r frame file picture <<<"$spec"
    read -r fl ft <<<"$frame"
    read -r pl pt _ _ <<<"$picture"
    check "$(shows_picture "$shot" "$file" $(($(px "$fl") + $(px "$pl"))) $(($(px "$ft") + $(px "$pt"))))" 0 \
      "$DPI DPI: the title's $file"
  done
  open_and_keep Misc "dpi$dpi-computer-misc"
  open_and_keep "Current User" "dpi$dpi-user-access"
  open_and_keep IE "dpi$dpi-ie-settings"
  screenshot "$shot"
  check_items "$shot" "${IE_ITEMS[@]}"
  open_and_keep "Control Panel" "dpi$dpi-ie-control-panel"
  open_and_keep About "dpi$dpi-about-opened"
  about=$(xdotool search --name '^About Marrowfen 0.3$' | head -1)
  import -window "$about" "$E2E_SHOTS/dpi$dpi-about.png" 2>/dev/null || true
  # The About window shows the same pictures, drawn for the DPI the same way.
  check "$(shows_picture "$E2E_SHOTS/dpi$dpi-about.png" logo "$(px 360)" "$(px 180)")" 0 \
    "$DPI DPI: About's logo"
  check "$(shows_picture "$E2E_SHOTS/dpi$dpi-about.png" banner "$(px 1200)" "$(px 120)")" 0 \
    "$DPI DPI: About's banner"
  app_stop
done

# At 144 DPI the window is 1208 x 895 pixels: on a screen 768 pixels high it stays on screen,
# at the top of the work area (and centred across, where it fits).
first_display=$DISPLAY first_xvfb=${MF_XVFB_PID:-}
mf_wine_stop  # the prefix's Wine helpers belong to the display they were started with
MF_SCREEN=1366x768x24 mf_display_start
on_exit "mf_wine_stop; mf_display_stop; MF_XVFB_PID='$first_xvfb'; export DISPLAY='$first_display'"
mf_wine_prepare
app_start
read -r _ wl wt wr wb _ kl kt kr kb <<<"$(probe place Marrowfen)"
check "$wt" "$kt" "on a 768-pixel screen at 144 DPI the window's top is the work area's"
check "$((wl - kl))" "$(((kr - kl - (wr - wl)) / 2))" "and it is centred across"
keep_screenshot "dpi144-small-screen"
app_stop
e2e_done
