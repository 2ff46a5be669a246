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

# The native libraries: every outside library the desktop build links (find_package,
# pkg-config modules, find_library, find_path in the layers' CMake lists) must have its
# Android counterpart in android/cmake/AndroidDependencies.cmake, named here by what that file
# sets. A library added to the desktop without one fails here instead of on the first NDK build.
deps=android/cmake/AndroidDependencies.cmake
declare -A android_provides=(
  [package:nlohmann_json]='runner_declare(json JSON)'
  [package:SDL2]='add_subdirectory("${RUNNER_SDL2_SOURCE_DIR}"'
  [package:Bullet]='set(BULLET_COLLISION_LIBRARY BulletCollision)'
  [package:OpenAL]='set(OPENAL_LIBRARY OpenAL)'
  [library:vorbisfile]='set(VORBISFILE_LIBRARY vorbisfile)'
  [module:freetype2]='set(RUNNER_TEXT_LIBRARIES freetype harfbuzz fribidi unibreak)'
  [module:harfbuzz]='set(RUNNER_TEXT_LIBRARIES freetype harfbuzz fribidi unibreak)'
  [module:fribidi]='set(RUNNER_TEXT_LIBRARIES freetype harfbuzz fribidi unibreak)'
  [module:libunibreak]='set(RUNNER_TEXT_LIBRARIES freetype harfbuzz fribidi unibreak)'
  [module:libsodium]='set(RUNNER_SODIUM_LIBRARIES sodium)'
  [header:tiny_gltf.h]='set(TINYGLTF_INCLUDE_DIR '
  # Part of the NDK: the GLES and EGL system libraries, the threads of its C library.
  [library:GLESv2]=ndk [library:EGL]=ndk [package:Threads]=ndk
  # Desktop-only: the host JDK for the JNI bridge's tests; pkg-config itself.
  [package:JNI]=desktop [package:PkgConfig]=desktop
)
cmake_lists=(CMakeLists.txt engine/CMakeLists.txt toolkit/CMakeLists.txt sdks/CMakeLists.txt game/CMakeLists.txt
  app/CMakeLists.txt)
mapfile -t desktop_deps < <(
  # One command a line, continuation lines joined, comments dropped.
  sed -e 's/#.*//' "${cmake_lists[@]}" | tr '\n' ' ' | sed -e 's/)/)\n/g' | sed -n \
    -e 's/.*find_package( *\([A-Za-z0-9_]*\).*/package:\1/p' \
    -e 's/.*find_library( *[A-Za-z0-9_]* *NAMES *\([A-Za-z0-9_]*\).*/library:\1/p' \
    -e 's/.*find_path( *[A-Za-z0-9_]* *\([A-Za-z0-9_.\/]*\).*/header:\1/p' \
    -e 's/.*pkg_check_modules( *[A-Za-z0-9_]*\(.*\))/modules:\1/p' |
    while read -r dep; do
      case "$dep" in
      modules:*)
        for module in ${dep#modules:}; do
          case "$module" in REQUIRED | QUIET | IMPORTED_TARGET | GLOBAL) ;; *) echo "module:$module" ;; esac
        done
        ;;
      *) echo "$dep" ;;
      esac
    done | sort -u
)
[ ${#desktop_deps[@]} -gt 0 ] || { echo "android: found no library in the desktop's CMake lists" >&2; exit 1; }
for dep in "${desktop_deps[@]}"; do
  provided="${android_provides[$dep]:-}"
  if [ -z "$provided" ]; then
    echo "android: the desktop links $dep, which android/cmake/AndroidDependencies.cmake does not provide" \
      "(add it there and to the table in tools/check_android.sh)" >&2
    exit 1
  fi
  case "$provided" in
  ndk | desktop) echo "android: $dep needs nothing from the download list ($provided)" ;;
  *)
    grep -qF "$provided" "$deps" || {
      echo "android: $dep: '$provided' is missing from $deps" >&2
      exit 1
    }
    echo "android: $dep is provided"
    ;;
  esac
done

# Pins: every download goes through runner_declare (URL_HASH always set), its URL names a
# release (a version number, no branch), and its hash is 64 hex digits or left empty for the
# first build to fill in (the configure refuses to run without it).
if [ "$(grep -v '^ *#' "$deps" | grep -c 'FetchContent_Declare(')" -ne 1 ]; then
  echo "android: a FetchContent_Declare outside runner_declare (an unchecked download) in $deps" >&2
  exit 1
fi
mapfile -t keys < <(sed -n 's/^runner_declare([a-z0-9_]* \([A-Z0-9_]*\))$/\1/p' "$deps")
[ ${#keys[@]} -gt 0 ] || { echo "android: no pinned download in $deps" >&2; exit 1; }
unfilled=()
for key in "${keys[@]}"; do
  url="$(sed -n "s/^set(RUNNER_${key}_URL \"\(.*\)\")$/\1/p" "$deps")"
  hash="$(sed -n "s/^set(RUNNER_${key}_SHA256 \"\(.*\)\" CACHE STRING \"\")$/\1/p" "$deps")"
  if ! [[ "$url" =~ ^https://.*[0-9]+\.[0-9]+.*\.(tar\.gz|tar\.xz|tar\.bz2|zip)$ ]] ||
    [[ "$url" =~ /(master|main|latest|HEAD)[/.] ]]; then
    echo "android: $key: \"$url\" is not the https address of a release archive" >&2
    exit 1
  fi
  if [ -z "$hash" ]; then
    unfilled+=("$key")
  elif ! [[ "$hash" =~ ^[0-9a-f]{64}$ ]]; then
    echo "android: $key: \"$hash\" is no SHA-256" >&2
    exit 1
  fi
done
echo "android: ${#keys[@]} pinned downloads (${keys[*]}); hashes still to fill on the first build: ${unfilled[*]:-none}"
for pin in sdlSha256 dejavuSha256; do
  grep -q "^def $pin = '[0-9a-f]\{64\}'$" android/app/build.gradle || {
    echo "android: $pin in android/app/build.gradle is no SHA-256" >&2
    exit 1
  }
done
# The package's assets take what the desktop build generates into its build folder.
grep -q "assets.srcDirs = \['../../assets', builtContent\]" android/app/build.gradle || {
  echo "android: android/app/build.gradle does not merge the built content into the assets" >&2
  exit 1
}

# The manifest's entries and the levels in the app's build file.
cat >"$scratch/ManifestCheck.java" <<'JAVA'
import org.w3c.dom.*;
public class ManifestCheck {
  static final String NS = "http://schemas.android.com/apk/res/android";
  static void require(boolean ok, String what) {
    if (!ok) { System.err.println("android: the manifest lacks " + what); System.exit(1); }
    System.out.println("android: the manifest has " + what);
  }
  static boolean any(Document d, String tag, String attr, String value, String attr2, String value2) {
    NodeList nodes = d.getElementsByTagName(tag);
    for (int i = 0; i < nodes.getLength(); i++) {
      Element e = (Element) nodes.item(i);
      if (value.equals(e.getAttributeNS(NS, attr)) && (attr2 == null || value2.equals(e.getAttributeNS(NS, attr2))))
        return true;
    }
    return false;
  }
  public static void main(String[] args) throws Exception {
    javax.xml.parsers.DocumentBuilderFactory f = javax.xml.parsers.DocumentBuilderFactory.newInstance();
    f.setNamespaceAware(true);
    Document d = f.newDocumentBuilder().parse(new java.io.File(args[0]));
    require(any(d, "uses-feature", "glEsVersion", "0x00030000", "required", "true"), "OpenGL ES 3.0 required");
    require(any(d, "uses-permission", "name", "android.permission.VIBRATE", null, null), "the vibrate permission");
    require(any(d, "activity", "name", ".RunnerActivity", "screenOrientation", "portrait"),
        "the activity, portrait by default");
    require(any(d, "action", "name", "android.intent.action.MAIN", null, null)
        && any(d, "category", "name", "android.intent.category.LAUNCHER", null, null), "the launcher entry");
  }
}
JAVA
"$jdk/bin/java" "$scratch/ManifestCheck.java" android/app/src/main/AndroidManifest.xml
for level in 'minSdk 21' 'targetSdk 35'; do
  grep -q "^ *$level$" android/app/build.gradle || {
    echo "android: android/app/build.gradle does not set $level" >&2
    exit 1
  }
done
echo "android: minSdk 21 and targetSdk 35"

# The version: set once, in tools/version_asset.cmake. The package's versionName and versionCode
# are derived from its three numbers, never written out; the numbers must be in the form the
# Gradle file reads, and the version asset the script writes must carry the same ones.
gradle=android/app/build.gradle
grep -q '^ *versionCode versionMajor \* 1000000 + versionMinor \* 1000 + versionBuild$' "$gradle" &&
  grep -q '^ *versionName "${versionMajor}.${versionMinor}"$' "$gradle" || {
  echo "android: $gradle sets its versionCode or versionName other than from tools/version_asset.cmake" >&2
  exit 1
}
if grep -v '^ *//' "$gradle" | grep -qE "(^|[^A-Za-z])(versionCode *=? *[0-9]|versionName *=? *['\"][^\$])"; then
  echo "android: $gradle hard-codes a version" >&2
  exit 1
fi
declare -A version
for name in VersionMajor VersionMinor VersionBuild; do
  version[$name]="$(sed -n "s/^set($name \([0-9]\+\))$/\1/p" tools/version_asset.cmake)"
  [ -n "${version[$name]}" ] || {
    echo "android: tools/version_asset.cmake does not set $name in the form $gradle reads" >&2
    exit 1
  }
done
cmake -DSOURCE_DIR="$PWD" -DOUTPUT="$scratch/Version.json" -P tools/version_asset.cmake
for name in VersionMajor VersionMinor VersionBuild; do
  grep -q "\"$name\": ${version[$name]}," "$scratch/Version.json" || {
    echo "android: the version asset's $name is not the ${version[$name]} the package is given" >&2
    exit 1
  }
done
echo "android: version ${version[VersionMajor]}.${version[VersionMinor]}" \
  "(code $((version[VersionMajor] * 1000000 + version[VersionMinor] * 1000 + version[VersionBuild]))) from tools/version_asset.cmake"
