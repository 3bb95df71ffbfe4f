// OpenAL, loaded when the first sound device is opened (see LazyLibrary); a silent run never
// opens one.
#include <AL/al.h>
#include <AL/alc.h>

#include "platform/core/LazyLibrary.h"

namespace {
// One library object serves every entry below. As a function-local static it is constructed on the
// first call, not during program start-up, so it does not depend on the order in which other
// files' globals are initialised. The name carries the ".1" of the runtime library's ABI version.
df::LazyLibrary& OpenAl() {
    static df::LazyLibrary library("libopenal.so.1", "sound");
    return library;
}
}  // namespace

// Each entry gives the return type, the function name, the typed parameters and then the same
// parameter names as call arguments, in the same order. The types must agree with the prototypes
// in al.h and alc.h included above. A function without parameters, such as alGetError, has (void)
// and an empty argument list.
DF_LAZY_FUNCTION(OpenAl(), void, alBufferData, (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq),
                 (buffer, format, data, size, freq))
DF_LAZY_FUNCTION(OpenAl(), void, alDeleteBuffers, (ALsizei n, const ALuint* buffers), (n, buffers))
DF_LAZY_FUNCTION(OpenAl(), void, alDeleteSources, (ALsizei n, const ALuint* sources), (n, sources))
DF_LAZY_FUNCTION(OpenAl(), void, alGenBuffers, (ALsizei n, ALuint* buffers), (n, buffers))
DF_LAZY_FUNCTION(OpenAl(), void, alGenSources, (ALsizei n, ALuint* sources), (n, sources))
DF_LAZY_FUNCTION(OpenAl(), ALenum, alGetError, (void), ())
DF_LAZY_FUNCTION(OpenAl(), void, alSource3f, (ALuint source, ALenum param, ALfloat value1, ALfloat value2, ALfloat value3),
                 (source, param, value1, value2, value3))
DF_LAZY_FUNCTION(OpenAl(), void, alSourcePause, (ALuint source), (source))
DF_LAZY_FUNCTION(OpenAl(), void, alSourcePlay, (ALuint source), (source))
DF_LAZY_FUNCTION(OpenAl(), void, alSourceStop, (ALuint source), (source))
DF_LAZY_FUNCTION(OpenAl(), void, alSourcef, (ALuint source, ALenum param, ALfloat value), (source, param, value))
DF_LAZY_FUNCTION(OpenAl(), void, alSourcei, (ALuint source, ALenum param, ALint value), (source, param, value))
DF_LAZY_FUNCTION(OpenAl(), ALCboolean, alcCloseDevice, (ALCdevice* device), (device))
DF_LAZY_FUNCTION(OpenAl(), ALCcontext*, alcCreateContext, (ALCdevice* device, const ALCint* attrlist), (device, attrlist))
DF_LAZY_FUNCTION(OpenAl(), void, alcDestroyContext, (ALCcontext* context), (context))
DF_LAZY_FUNCTION(OpenAl(), const ALCchar*, alcGetString, (ALCdevice* device, ALCenum param), (device, param))
DF_LAZY_FUNCTION(OpenAl(), ALCboolean, alcMakeContextCurrent, (ALCcontext* context), (context))
DF_LAZY_FUNCTION(OpenAl(), ALCdevice*, alcOpenDevice, (const ALCchar* devicename), (devicename))
