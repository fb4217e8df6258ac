#pragma once
// Texture recipes: the small text from which the texture generator paints a texture. One
// statement a line ("#" starts a comment); the first says the size, each other paints a pattern
// over what the lines before it painted:
//   size WIDTH HEIGHT                                 1 to 4096 texels each
//   checker CELL COLOUR COLOUR
//   bricks ROWS COLUMNS MORTAR BRICK_COLOUR MORTAR_COLOUR
//   panels COLUMNS ROWS BORDER PANEL_COLOUR BORDER_COLOUR
//   noise CELL AMOUNT SEED
//   gradient vertical|horizontal COLOUR COLOUR
//   radial CENTRE_COLOUR EDGE_COLOUR
//   clear COLOUR                                      replaces every texel, alpha included
// Colours are #RRGGBB or #RRGGBBAA (alpha lays the colour over what is there).
#include "TexturePatterns.h"

#include <string>

// Paints the recipe of the text; sName names it in messages. False with "NAME:LINE: message".
bool PaintRecipe(const std::string& sText, const std::string& sName, Canvas& canvas, std::string& sError);
// Reads the recipe file, paints it and writes the texture whole or not at all (WholeFileWriter.h):
// a 32-bit BMP file for a path ending in ".bmp", a PNG file otherwise. False with the reason.
bool WriteRecipeTexture(const std::string& sRecipePath, const std::string& sTexturePath, std::string& sError);
