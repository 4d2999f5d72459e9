#pragma once
// One GL texture with the path it was loaded from, its size, a tint and a loaded flag; TGA images or
// procedural fills. The GL name is generated when the object is made (a GL context must be current).
#include <GL/glew.h>

struct SDL_Surface;

struct Texture {
    char path[256];   // folder + "/" + name without ".tga"; empty when nothing came from a file
    GLuint texture;
    unsigned char* pixels;  // only while a procedural texture is built
    int depth;
    int width;
    int height;
    float tint[3];
    bool loaded;

    Texture();
    Texture(const char* folder, const char* name);  // loads; magenta tint when that fails
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static Texture* create_from_file(const char* path);  // loaded is set whether or not the file was read

    bool load(const char* folder, const char* name, bool white_under_alpha);
    bool is_loaded() const { return loaded; }
    // kind: 0 sphere, 1 box, 2 capsule; alternate: the feet's box layout.
    void make_gradient(const float c1[3], const float c2[3], int kind, bool alternate);
    void make_two_tone(const float c1[3], const float c2[3]);
    void bind(bool modulate);
    void release();

    void draw_2d(float x, float y, float sx, float sy);
    void draw_at(float x, float y);
    void draw_rect(float x, float y, float w, float h);
    void draw_quad_3d(float x, float y, float z, float scale, bool multiply);
};

// Lower-cases A..Z and removes a clan tag ("[..]" with at least one character inside and something after).
void texture_file_path(const char* path, char* out, int out_size);

// Headless pixel fills behind make_gradient and make_two_tone: 128 x 128 RGBA into out (65,536 bytes).
void fill_gradient_pixels(const float c1[3], const float c2[3], int kind, bool alternate, unsigned char* out);
void fill_two_tone_pixels(const float c1[3], const float c2[3], unsigned char* out);

int load_texture_file(GLuint texture, const char* path, int* width, int* height, int* depth,
                      bool white_under_alpha);
int load_tga_texture(GLuint texture, const char* path, int* width, int* height, int* depth,
                     bool white_under_alpha);

// SDL surface helpers.
GLuint upload_surface_texture(SDL_Surface* surface, GLuint texture);
unsigned surface_get_pixel(SDL_Surface* surface, int x, int y);
void surface_fade_alpha(SDL_Surface* surface, float strength);
void surface_recolour(SDL_Surface* surface, unsigned char r, unsigned char g, unsigned char b);

// The six interface images of "data/textures".
struct StaticTexture {
    int id;
    const char* folder;  // sub-folder of "data/textures"
    const char* name;
    Texture* texture;
};
enum StaticTextureId : int {
    TEX_SPLATT1 = 0, TEX_LOGO = 1, TEX_BACKGROUND = 2, TEX_HEADER = 3, TEX_INDICATOR = 4, TEX_AV_SHADOW = 5,
};
constexpr int STATIC_TEXTURE_COUNT = 6;
extern StaticTexture static_textures[STATIC_TEXTURE_COUNT + 1];
void load_static_textures();  // graphics start-up: creates every row's texture
void free_static_textures();  // graphics release: deletes them
