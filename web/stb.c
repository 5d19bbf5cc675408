/* The browser build compiles the stb functions the renderer uses from Debian's headers; the
   desktop build links Debian's libstb instead. */
#define STB_IMAGE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_truetype.h>
