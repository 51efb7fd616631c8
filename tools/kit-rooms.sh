#!/usr/bin/env bash
# Moves the kit's files into their rooms and rewrites the includes of them in src/, tests/, bench/ and tools/:
#
#     tools/kit-rooms.sh
#
# The table below gives every file of src/ui/kit a room. scripts/check-layers holds the order of the rooms, and
# docs/architecture.md says what each one holds. A file at the kit's root that the table does not know stops the
# script before anything moves: give it a room here and run the script again. Once all are in place, it changes
# nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

kit=src/ui/kit
# What stays at the kit's root: the umbrella header, the build and the drawings of our own symbols.
root=(Kit.h CMakeLists.txt Symbols.cmake symbols)

declare -A room
while read -r name files; do
    for file in $files; do
        room[$file]=$name
    done
done <<'TABLE'
style     Color.h Color.cpp Brand.h Brand.cpp FontFile.h FontFile.cpp AppIcons.h AppIcons.cpp
style     StockWidgetLook.h StockWidgetLook.cpp FontResolver.h FontResolver.cpp
core      Geometry.h Geometry.cpp ViewContext.h View.h View.cpp View+Behaviour.cpp View+Drawing.cpp View+Layout.cpp
core      Node.h Node.cpp Scene.h Scene.cpp State.h State.cpp Tween.h Tween.cpp RootView.h RootView.cpp Popups.h
core      Accessibility.h Accessibility.cpp
layout    Stacks.h Stacks.cpp Shapes.h Shapes.cpp ScrollView.h ScrollView.cpp
paper     PDFDocument.h PDFDocument.cpp Printable.h Printable.cpp
text      Text.h Text.cpp TextLayout.h TextLayout.cpp TextLayout+Paper.cpp TextField.h TextField.cpp
controls  Button.h Button.cpp ButtonStyles.h ButtonStyles.cpp Toggle.h Toggle.cpp Picker.h Picker.cpp
controls  TabView.h TabView.cpp Form.h Form.cpp Lists.h Lists.cpp Popups.cpp Sheet.h Sheet.cpp
controls  WindowHeader.h WindowHeader.cpp Marks.h Marks.cpp Symbol.h Symbol.cpp Components.h Components.cpp
controls  SessionLine.h SessionLine.cpp
TABLE

declare -A known
for name in "${root[@]}" "${room[@]}"; do
    known[$name]=1
done

homeless=()
for path in "$kit"/*; do
    name=${path##*/}
    [[ -n ${room[$name]+x} || -n ${known[$name]+x} ]] || homeless+=("$path")
done
if ((${#homeless[@]} > 0)); then
    printf '%s has no room in tools/kit-rooms.sh\n' "${homeless[@]}" >&2
    exit 1
fi

mapfile -t files < <(printf '%s\n' "${!room[@]}" | sort)

moved=0
for file in "${files[@]}"; do
    target=$kit/${room[$file]}/$file
    if [[ -e $kit/$file ]]; then
        mkdir -p "${target%/*}"
        git mv "$kit/$file" "$target"
        moved=$((moved + 1))
    elif [[ ! -e $target ]]; then
        echo "$kit/$file is gone; take it out of the table" >&2
    fi
done

rewrites=()
for file in "${files[@]}"; do
    [[ $file == *.h ]] || continue
    rewrites+=(-e "s|^#include \"ui/kit/${file//./\\.}\"|#include \"ui/kit/${room[$file]}/$file\"|")
done

changed=()
while IFS= read -r -d '' source; do
    rewritten=$(mktemp)
    sed "${rewrites[@]}" "$source" >"$rewritten"
    if cmp -s "$source" "$rewritten"; then
        rm "$rewritten"
    else
        cat "$rewritten" >"$source"
        rm "$rewritten"
        changed+=("$source")
    fi
done < <(grep -rlZE '^#include "ui/kit/[^/"]+"' src tests bench tools)

# The new paths can change the order of a file's includes.
((${#changed[@]} == 0)) || clang-format -i "${changed[@]}"

((moved == 0 && ${#changed[@]} == 0)) || echo "Moved ${moved} files into their rooms; rewrote the includes of ${#changed[@]}."
