/*
 * Checks that AttachTextures gives a material a texture decoded from its path, leaves without one
 * each material whose picture fails or that has no path, and gathers the failures in TextureErrors
 * as one line per failing path, each starting with that path and a colon.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <string>

#include "model/model.h"
#include "view/attach_textures.h"
#include "view/picture_decoder.h"
#include "view/texture_errors.h"

namespace tarvelle {
namespace {

const std::string DataDir = TARVELLE_TEST_DATA_DIR;

TEST(AttachTextures, DecodesByExtensionAndGathersFailuresOnce)
{
    Model model;
    Material* good = model.FindOrCreateMaterial("good");
    good->texturePath = std::string(TARVELLE_SAMPLES_DIR) + "/textured_cube.bmp";
    Material* palette = model.FindOrCreateMaterial("palette");
    palette->texturePath = DataDir + "/bmp_8bit_palette.bmp";
    Material* missing = model.FindOrCreateMaterial("missing");
    missing->texturePath = DataDir + "/no_such_texture.png";
    Material* sameMissing = model.FindOrCreateMaterial("same missing");
    // Two materials share one missing path, yet only two lines are expected in all, so a failing
    // path is reported once however many materials use it.
    sameMissing->texturePath = missing->texturePath;
    Material* plain = model.FindOrCreateMaterial("plain");

    TextureErrors errors;
    AttachTextures(model, QtTextureDecoder(), errors);
    ASSERT_NE(good->texture, nullptr);
    EXPECT_EQ(good->texture->width, 16);
    EXPECT_EQ(palette->texture, nullptr);
    EXPECT_EQ(missing->texture, nullptr);
    // The material with no path gets no texture and adds no error line.
    EXPECT_EQ(plain->texture, nullptr);
    const QStringList lines = errors.Text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QString::fromStdString(palette->texturePath + ": ")));
    EXPECT_TRUE(lines[1].startsWith(QString::fromStdString(missing->texturePath + ": ")));
}

}  // namespace
}  // namespace tarvelle
