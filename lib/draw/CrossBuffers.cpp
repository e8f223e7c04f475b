// Every operation of the shader that makes a vertex is declared precise, so the
// compiler keeps immediate mode's order and neither fuses nor reassociates:
// h = magnitude * 0.026, x - h and x + h, (depth * depthScale) / depthDivisor
// (0 where that is not finite), then the model-view-projection matrix applied as
// the fixed-function vertex program applies it, a multiply and three adds.
#include "draw/CrossBuffers.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <vector>

#include "draw/QuakeLooks.h"
#include "draw/RasterDrawing.h"

namespace {

const char* const vertexShader = R"(#version 400 compatibility
uniform samplerBuffer places;   // x, y, depth, magnitude
uniform samplerBuffer shades;   // the magnitude's green
uniform usamplerBuffer looked;  // a looked cross: its quake, and its colour's bits
uniform bool lookedCrosses;
uniform float minMagnitude;
uniform float depthScale;
uniform float depthDivisor;
uniform float crossSize;

void main() {
    int entry = gl_VertexID / 6;
    int corner = gl_VertexID - entry * 6;
    int quake = entry;
    vec4 colour;
    if (lookedCrosses) {
        uvec4 cross = texelFetch(looked, entry);
        quake = int(cross.x);
        colour = vec4(uintBitsToFloat(cross.yzw), 1.0);
    } else {
        colour = vec4(1.0, texelFetch(shades, quake).x, 0.0, 1.0);
    }
    vec4 place = texelFetch(places, quake);
    gl_FrontColor = colour;
    if (!lookedCrosses && !(place.w >= minMagnitude)) {
        // Both ends beyond the far plane and the sides: nothing is drawn.
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    precise float z = (place.z * depthScale) / depthDivisor;
    if ((floatBitsToUint(z) & 0x7f800000u) == 0x7f800000u) z = 0.0;
    precise float h = place.w * 0.026;
    h = h * crossSize;
    vec3 p = vec3(place.x, place.y, z);
    int axis = corner / 2;
    precise float moved = (corner & 1) == 0 ? p[axis] - h : p[axis] + h;
    p[axis] = moved;
    precise vec4 clip = gl_ModelViewProjectionMatrix[0] * p.x;
    clip = gl_ModelViewProjectionMatrix[1] * p.y + clip;
    clip = gl_ModelViewProjectionMatrix[2] * p.z + clip;
    clip = gl_ModelViewProjectionMatrix[3] + clip;
    gl_Position = clip;
}
)";

// The info log of a shader or program, through its pair of GL queries.
std::string infoLog(GLuint object, void (*lengthOf)(GLuint, GLenum, GLint*),
                    void (*logOf)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    GLint length = 0;
    lengthOf(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    logOf(object, length, nullptr, &log[0]);
    return log.c_str();
}

// The GL version in force as major * 10 + minor.
int glVersionNumber() {
    const GLubyte* text = glGetString(GL_VERSION);
    if (text == nullptr) return 0;
    int major = 0, minor = 0;
    const char* at = reinterpret_cast<const char*>(text);
    while (*at >= '0' && *at <= '9') major = major * 10 + (*at++ - '0');
    if (*at == '.') ++at;
    while (*at >= '0' && *at <= '9') minor = minor * 10 + (*at++ - '0');
    return major * 10 + minor;
}

// One buffer texture of format over buffer, on the texture unit in force. A
// name from glGenBuffers is a buffer only once bound.
void attachBufferTexture(GLuint texture, GLenum format, GLuint buffer) {
    glBindBuffer(GL_TEXTURE_BUFFER, buffer);
    glBindTexture(GL_TEXTURE_BUFFER, texture);
    glTexBuffer(GL_TEXTURE_BUFFER, format, buffer);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
}

// The GL state draw changes, taken before and put back after.
struct TouchedState {
    GLint program = 0;
    GLint vertexArray = 0;
    GLint activeTexture = GL_TEXTURE0;
    GLint textures[3] = {0, 0, 0};
    GLint textureBuffer = 0;
    GLint arrayBuffer = 0;

    void take() {
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glGetIntegerv(GL_TEXTURE_BUFFER, &textureBuffer);
        for (int unit = 0; unit < 3; ++unit) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glGetIntegerv(GL_TEXTURE_BINDING_BUFFER, &textures[unit]);
        }
    }
    void putBack() const {
        for (int unit = 0; unit < 3; ++unit) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_BUFFER, static_cast<GLuint>(textures[unit]));
        }
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glBindBuffer(GL_TEXTURE_BUFFER, static_cast<GLuint>(textureBuffer));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glBindVertexArray(static_cast<GLuint>(vertexArray));
        glUseProgram(static_cast<GLuint>(program));
    }
};

}  // namespace

bool CrossBuffers::setUp(std::string& why) {
    if (glVersionNumber() < 40) {
        why = "OpenGL 4.0 or later is needed";
        return false;
    }
    const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(shader, 1, &vertexShader, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        why = "the vertex shader did not compile: " + infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, shader);
    glLinkProgram(program);
    glDeleteShader(shader);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        why = "the vertex shader did not link: " + infoLog(program, glGetProgramiv, glGetProgramInfoLog);
        return false;
    }
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "places"), 0);
    glUniform1i(glGetUniformLocation(program, "shades"), 1);
    glUniform1i(glGetUniformLocation(program, "looked"), 2);
    minMagnitudeAt = glGetUniformLocation(program, "minMagnitude");
    depthScaleAt = glGetUniformLocation(program, "depthScale");
    crossSizeAt = glGetUniformLocation(program, "crossSize");
    depthDivisorAt = glGetUniformLocation(program, "depthDivisor");
    lookedCrossesAt = glGetUniformLocation(program, "lookedCrosses");

    // A compatibility context draws an array only while the first attribute's
    // array is on: one value, given once for the whole draw.
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &anchorBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, anchorBuffer);
    const float anchor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glBufferData(GL_ARRAY_BUFFER, sizeof anchor, anchor, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glVertexAttribDivisor(0, 1);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    GLuint names[3];
    glGenBuffers(3, names);
    placeBuffer = names[0];
    shadeBuffer = names[1];
    lookedBuffer = names[2];
    glGenTextures(3, names);
    placeTexture = names[0];
    shadeTexture = names[1];
    lookedTexture = names[2];
    attachBufferTexture(placeTexture, GL_RGBA32F, placeBuffer);
    attachBufferTexture(shadeTexture, GL_R32F, shadeBuffer);
    attachBufferTexture(lookedTexture, GL_RGBA32UI, lookedBuffer);
    return true;
}

bool CrossBuffers::upload(const QuakeRecord* quakes, int quakeCount, std::string& why) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &largest);
    if (quakeCount > largest) {
        why = "the catalogue is larger than a buffer texture holds here (" + std::to_string(largest) + " quakes)";
        return false;
    }
    const size_t count = static_cast<size_t>(quakeCount > 0 ? quakeCount : 0);
    std::vector<float> places(count * 4), shades(count);
    for (size_t i = 0; i < count; ++i) {
        const QuakeRecord& quake = quakes[i];
        places[4 * i] = quake.position.x;
        places[4 * i + 1] = quake.position.y;
        places[4 * i + 2] = quake.position.depth;
        places[4 * i + 3] = quake.magnitude;
        shades[i] = quake.shade;
    }
    glBindBuffer(GL_TEXTURE_BUFFER, placeBuffer);
    glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(places.size() * sizeof(float)), places.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_TEXTURE_BUFFER, shadeBuffer);
    glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(shades.size() * sizeof(float)), shades.data(),
                 GL_STATIC_DRAW);
    // The driver says so only through its error flag.
    bool outOfMemory = false;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        outOfMemory = outOfMemory || error == GL_OUT_OF_MEMORY;
    if (outOfMemory) {
        why = "no memory for the catalogue's buffers";
        return false;
    }
    uploaded = quakes;
    uploadedCount = quakeCount;
    return true;
}

bool CrossBuffers::draw(const CrossSource& source, std::string& why) {
    TouchedState touched;
    touched.take();
    if (!tried) {
        tried = true;
        usable = setUp(why);
    }
    const bool ready = usable && (uploaded == source.quakes && uploadedCount == source.quakeCount
                                      ? true
                                      : (usable = upload(source.quakes, source.quakeCount, why)));
    if (!ready) {
        touched.putBack();
        return false;
    }
    const bool looked = source.looked != nullptr;
    GLint first = 0, count = 0;
    if (looked) {
        std::vector<uint32_t> crosses(static_cast<size_t>(source.lookedCount) * 4);
        for (int i = 0; i < source.lookedCount; ++i) {
            const LookedQuake& entry = source.looked[i];
            const Colour colour = lookedQuakeColour(*source.looks, source.quakes[entry.index], *source.windowStart,
                                                    *source.windowEnd, entry.brightness);
            uint32_t* out = &crosses[static_cast<size_t>(i) * 4];
            out[0] = static_cast<uint32_t>(entry.index);
            std::memcpy(&out[1], &colour.red, sizeof(float));
            std::memcpy(&out[2], &colour.green, sizeof(float));
            std::memcpy(&out[3], &colour.blue, sizeof(float));
        }
        glBindBuffer(GL_TEXTURE_BUFFER, lookedBuffer);
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(crosses.size() * sizeof(uint32_t)), crosses.data(),
                     GL_STREAM_DRAW);
        count = source.lookedCount;
    } else {
        first = source.range.first;
        count = source.range.end > source.range.first ? source.range.end - source.range.first : 0;
    }
    glUseProgram(program);
    glUniform1f(minMagnitudeAt, source.minMagnitude);
    glUniform1f(depthScaleAt, source.depthScale);
    glUniform1f(depthDivisorAt, source.depthDivisor);
    glUniform1f(crossSizeAt, source.crossSize);
    glUniform1i(lookedCrossesAt, looked ? 1 : 0);
    glBindVertexArray(vertexArray);
    const GLuint textures[3] = {placeTexture, shadeTexture, lookedTexture};
    for (int unit = 0; unit < 3; ++unit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_BUFFER, textures[unit]);
    }
    if (count > 0) glDrawArrays(GL_LINES, first * 6, count * 6);
    touched.putBack();
    return true;
}
