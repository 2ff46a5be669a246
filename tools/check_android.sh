#!/usr/bin/env bash
# What of the Android build can be checked without the Android SDK and NDK: every source with
# an Android code path compiles with __ANDROID__ set (syntax and types, against the host's
# headers, SDL's Android declarations and stand-ins for the NDK's log header), the app's Java
# code compiles against stand-ins for SDL's activity, and the manifest and resources are XML.
set -euo pipefail
cd "$(dirname "$0")/.."

jdk="${JAVA_HOME:-$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")}"
standins=tests/android/standins
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The sources whose code differs on Android, and the app's entry point.
mapfile -t sources < <(grep -rl --include='*.cpp' --include='*.h' '__ANDROID__\|RUNNER_PLATFORM_ANDROID' \
  engine toolkit game app | grep '\.cpp$'; echo app/main.cpp)
mkdir -p "$scratch/layers"
for layer in engine toolkit sdks game; do ln -s "$PWD/$layer" "$scratch/layers/$layer"; done
for source in $(printf '%s\n' "${sources[@]}" | sort -u); do
  g++ -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wshadow -Werror -D__ANDROID__ -DANDROID \
    -I"$scratch/layers" -Iapp -I"$standins/include" -I"$jdk/include" -I"$jdk/include/linux" \
    $(pkg-config --cflags sdl2 freetype2 harfbuzz) -I/usr/include/bullet -I/usr/include/AL "$source"
  echo "android: $source compiles with __ANDROID__"
done

"$jdk/bin/javac" -d "$scratch/classes" "$standins/android/app/Activity.java" \
  "$standins/org/libsdl/app/SDLActivity.java" android/app/src/main/java/com/tamrik/runner/*.java
echo "android: the activity compiles against the stand-ins"

# Parsed by the JDK's own XML parser (a single-file Java program), so no other tool is needed.
cat >"$scratch/XmlCheck.java" <<'JAVA'
public class XmlCheck {
  public static void main(String[] paths) throws Exception {
    for (String path : paths) {
      javax.xml.parsers.DocumentBuilderFactory.newInstance().newDocumentBuilder().parse(new java.io.File(path));
      System.out.println("android: " + path + " is well-formed XML");
    }
  }
}
JAVA
"$jdk/bin/java" "$scratch/XmlCheck.java" android/app/src/main/AndroidManifest.xml android/app/src/main/res/values/*.xml
