/*
 * Keeps indexed meshes in pairs of GL buffers and points the vertex arrays at one of three layouts
 * inside them. A mesh is uploaded, bound, drawn and unbound in that order; the draw takes its
 * buffers and arrays from the state the bind left in GL and asks the mesh only for its index
 * count. The file-wide tangent_array carries the one generic attribute array from the bind that
 * enabled it to the next bind or unbind.
 */
#include "render/shader/gpu_mesh.h"

#include <cstdio>
#include <cstring>

namespace {

// The attribute array the last 44-byte bind turned on, so a later bind or unbind can turn it off.
GLint tangent_array = -1;

void disable_tangent_array()
{
    // Location 0 is a valid attribute, so -1 stands for none.
    if (tangent_array >= 0) glDisableVertexAttribArray(static_cast<GLuint>(tangent_array));
    tangent_array = -1;
}

// While a buffer is bound, GL reads a pointer argument as a byte offset into it.
const GLvoid* at(int offset) { return reinterpret_cast<const GLvoid*>(static_cast<std::uintptr_t>(offset)); }

// Fills the bound buffer of this target through a write-only mapping: 0, or 1 when it would not map.
int fill_buffer(GLenum target, const void* data, int bytes)
{
    // Passing no data allocates fresh storage of the new size, which lets a mesh be uploaded again
    // under the same buffer name. An empty upload succeeds without being mapped.
    glBufferData(target, bytes, nullptr, GL_STATIC_DRAW);
    if (bytes == 0) return 0;
    void* mapped = glMapBuffer(target, GL_WRITE_ONLY);
    if (mapped == nullptr) return 1;
    std::memcpy(mapped, data, static_cast<std::size_t>(bytes));
    // A false unmap means the contents were lost while mapped.
    return glUnmapBuffer(target) == GL_TRUE ? 0 : 1;
}

// Every layout starts with the position and the normal; the texture-coordinate and colour arrays
// are each layout's own.
void bind_buffers(const GpuMesh& mesh, int stride, bool texcoords, bool colours)
{
    // Comes first because the next layout may have no tangent, and the old array would stay
    // enabled on another mesh's buffer.
    disable_tangent_array();
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertex_buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.element_buffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // The pointer calls record the array buffer bound at that moment, so the binds above must come
    // before them. The normal starts at byte 12, after three floats.
    glVertexPointer(3, GL_FLOAT, stride, at(0));
    glNormalPointer(GL_FLOAT, stride, at(12));
    glClientActiveTexture(GL_TEXTURE0);
    if (texcoords)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (colours)
        glEnableClientState(GL_COLOR_ARRAY);
    else
        glDisableClientState(GL_COLOR_ARRAY);
}

}  // namespace

int upload_gpu_mesh(GpuMesh& mesh, int vertex_size, const void* vertices, int vertex_count,
                    const std::uint16_t* indices, int index_count, bool keep_copy)
{
    // Clearing the counts first means that each failure return leaves a mesh that draws nothing,
    // even if it held one before. Its buffer names are kept for the next attempt.
    mesh.vertex_count = 0;
    mesh.index_count = 0;
    mesh.cpu_vertices.clear();
    mesh.cpu_indices.clear();
    if (mesh.vertex_buffer == 0) glGenBuffers(1, &mesh.vertex_buffer);
    if (mesh.element_buffer == 0) glGenBuffers(1, &mesh.element_buffer);
    if (mesh.vertex_buffer == 0 || mesh.element_buffer == 0) {
        std::fprintf(stderr, "Failed to create vertex buffer\n");
        return 1;
    }
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertex_buffer);
    const int vertex_failed = fill_buffer(GL_ARRAY_BUFFER, vertices, vertex_size * vertex_count);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.element_buffer);
    const int index_failed =
        fill_buffer(GL_ELEMENT_ARRAY_BUFFER, indices, static_cast<int>(sizeof(std::uint16_t)) * index_count);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (vertex_failed != 0 || index_failed != 0) {
        std::fprintf(stderr, "Failed to lock vertex buffer\n");
        return 1;
    }
    mesh.vertex_count = vertex_count;
    mesh.index_count = index_count;
    if (keep_copy) {
        // Every layout starts with the position and the normal.
        const unsigned char* bytes = static_cast<const unsigned char*>(vertices);
        mesh.cpu_vertices.resize(static_cast<std::size_t>(vertex_count));
        for (int i = 0; i < vertex_count; ++i) {
            ReflectorVertex& copy = mesh.cpu_vertices[static_cast<std::size_t>(i)];
            // Six floats fill a ReflectorVertex up to its colour, whatever follows them in the
            // source layout. With 44-byte vertices, vertex 2 is read from byte 88.
            std::memcpy(&copy, bytes + static_cast<std::size_t>(i) * static_cast<std::size_t>(vertex_size),
                        6 * sizeof(float));
            std::memset(copy.colour, 0, sizeof copy.colour);
        }
        mesh.cpu_indices.assign(indices, indices + index_count);
    }
    return 0;
}

void release_gpu_mesh(GpuMesh& mesh)
{
    // A mesh without buffers makes no GL call here, so releasing twice does no harm.
    if (mesh.vertex_buffer != 0) glDeleteBuffers(1, &mesh.vertex_buffer);
    if (mesh.element_buffer != 0) glDeleteBuffers(1, &mesh.element_buffer);
    mesh = GpuMesh{};
}

void bind_gpu_mesh(const GpuMesh& mesh)
{
    bind_buffers(mesh, sizeof(MeshVertex), true, false);
    glTexCoordPointer(2, GL_FLOAT, sizeof(MeshVertex), at(24));
    GLint program = 0;
    // The tangent's location belongs to the program in use, so the program must be chosen before
    // the bind, and changing it calls for a new bind. A program without an active tangent reports
    // -1 and gets no array.
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (program != 0) {
        const GLint location = glGetAttribLocation(static_cast<GLuint>(program), "tangent");
        if (location >= 0) {
            glEnableVertexAttribArray(static_cast<GLuint>(location));
            glVertexAttribPointer(static_cast<GLuint>(location), 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), at(32));
            tangent_array = location;
        }
    }
}

void bind_shadow_mesh(const GpuMesh& mesh) { bind_buffers(mesh, sizeof(ShadowVertex), false, false); }

void bind_reflector_mesh(const GpuMesh& mesh)
{
    bind_buffers(mesh, sizeof(ReflectorVertex), false, true);
    // The colour sits at byte 24, where a MeshVertex has its texture coordinates. GL scales the
    // bytes to 0..1.
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ReflectorVertex), at(24));
}

void unbind_gpu_meshes()
{
    disable_tangent_array();
    // Without this, later draws from client memory would have their addresses taken as buffer
    // offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}

void draw_bound_mesh(const GpuMesh& mesh, int index_count)
{
    // With 36 indices, -1 and 100 both draw 36, 12 draws the first four triangles and 0 draws
    // nothing.
    const int count = index_count < 0 || index_count > mesh.index_count ? mesh.index_count : index_count;
    if (count > 0) glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, at(0));
}
