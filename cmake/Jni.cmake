# The Java host's native interface: the JDK's own headers for the framework, and the JVM and
# javac for the bridge tests. The game binary never links the JVM; only the test binary does.
#
# Several JDKs may be installed; Debian's OpenJDK 17 is the one the build is checked with, so
# it is the default when JAVA_HOME is not set.
if(NOT DEFINED ENV{JAVA_HOME} OR "$ENV{JAVA_HOME}" STREQUAL "")
  set(ENV{JAVA_HOME} /usr/lib/jvm/java-17-openjdk-amd64)
endif()
set(BERRYWICK_JAVA_HOME "$ENV{JAVA_HOME}" CACHE PATH "The JDK that provides jni.h, libjvm and javac")

# The Java package of the bridge class; the exported natives are named after it.
set(BERRYWICK_ANDROID_PACKAGE "com.berrywick.game" CACHE STRING "Java package of the ZuAdmob bridge class")

# JNI name mangling of the package: "_" becomes "_1", "." becomes "_".
string(REPLACE "_" "_1" _bw_jni_package "${BERRYWICK_ANDROID_PACKAGE}")
string(REPLACE "." "_" _bw_jni_package "${_bw_jni_package}")
set(BERRYWICK_JNI_PACKAGE_MANGLED "Java_${_bw_jni_package}")
string(REPLACE "." "/" BERRYWICK_ANDROID_PACKAGE_PATH "${BERRYWICK_ANDROID_PACKAGE}")

set(BERRYWICK_JNI_INCLUDE_DIRS "")
if(EMSCRIPTEN)
  # The browser build has no Java host; the JDK's headers are the host's and stay out.
elseif(EXISTS "${BERRYWICK_JAVA_HOME}/include/jni.h")
  set(BERRYWICK_JNI_INCLUDE_DIRS "${BERRYWICK_JAVA_HOME}/include" "${BERRYWICK_JAVA_HOME}/include/linux")
else()
  # Without a JDK the Java host's natives are left out and the bridge tests that need a JVM skip.
  message(WARNING "No jni.h under ${BERRYWICK_JAVA_HOME}/include: run scripts/setup (openjdk-17-jdk-headless) or set JAVA_HOME")
endif()

if(NOT EMSCRIPTEN)
  find_library(BERRYWICK_LIBJVM jvm PATHS "${BERRYWICK_JAVA_HOME}/lib/server" NO_DEFAULT_PATH)
  find_program(BERRYWICK_JAVAC javac PATHS "${BERRYWICK_JAVA_HOME}/bin" NO_DEFAULT_PATH)
endif()

# The test binaries link the JVM through this target.
if(BERRYWICK_LIBJVM AND NOT TARGET berrywick_jvm)
  add_library(berrywick_jvm INTERFACE)
  target_include_directories(berrywick_jvm SYSTEM INTERFACE ${BERRYWICK_JNI_INCLUDE_DIRS})
  target_link_options(berrywick_jvm INTERFACE "-L${BERRYWICK_JAVA_HOME}/lib/server"
                                              "-Wl,-rpath,${BERRYWICK_JAVA_HOME}/lib/server")
  target_link_libraries(berrywick_jvm INTERFACE jvm Threads::Threads)
endif()

if(TARGET zuveno)
  if(BERRYWICK_JNI_INCLUDE_DIRS)
    target_include_directories(zuveno SYSTEM PUBLIC ${BERRYWICK_JNI_INCLUDE_DIRS})
    target_compile_definitions(zuveno PUBLIC BERRYWICK_HAVE_JNI=1)
  endif()
  target_compile_definitions(zuveno PUBLIC
    BERRYWICK_JNI_PACKAGE_MANGLED=${BERRYWICK_JNI_PACKAGE_MANGLED}
    BERRYWICK_ANDROID_PACKAGE="${BERRYWICK_ANDROID_PACKAGE}")
endif()
