# Makes empty stand-ins of sound files: cmake -DDIR=<folder> -DNAMES=a.mp3,b.mp3 -P silent_sounds.cmake
string(REPLACE "," ";" names "${NAMES}")
file(MAKE_DIRECTORY ${DIR})
foreach(name IN LISTS names)
  file(TOUCH ${DIR}/${name})
endforeach()
