/*
 * Loads sample models and sets up off-screen GL views for the image tests, then measures grabbed
 * frames against each other and against stored PNG baselines. LoadSample turns a sample name into
 * a path and loads it with a Qt texture decoder, failing the test on any error or warning.
 * ViewScene builds a view around the loaded model. Its members are initialised in declaration
 * order, so model refers into loaded before the view is given that model. CompareImages does the
 * pixel arithmetic, and ExpectMatchesBaseline either applies it to a stored PNG or rewrites that
 * PNG.
 */
#include "view_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "view/textures/picture_decoder.h"

namespace tarvelle {

namespace {

LoadResult LoadSample(const std::string& sample)
{
    const QtTextureDecoder decoder;
    LoadRequest request;
    // A name starting with a slash is used as it stands. A name holding a slash elsewhere, such as
    // view/small_torus.obj, comes from the test data folder, and a bare name comes from the
    // samples folder.
    const bool testData = sample.find('/') != std::string::npos;
    request.path = sample.starts_with('/')
                       ? sample
                       : std::string(testData ? TARVELLE_TEST_DATA_DIR : TARVELLE_SAMPLES_DIR) + "/" + sample;
    request.read.textures = &decoder;
    LoadResult result = LoadModel(request);
    EXPECT_TRUE(result.report.Succeeded()) << sample;
    EXPECT_TRUE(result.report.warnings.empty()) << sample;
    return result;
}

}  // namespace

ViewScene::ViewScene(const std::string& sample, int width, int height)
    : loaded(LoadSample(sample)), model(*loaded.model), view(std::make_unique<GLView>())
{
    // Any error the view reports becomes a non-fatal test failure, caption first.
    view->SetErrorReporter([](const QString& text, const QString& caption) {
        ADD_FAILURE() << caption.toStdString() << ": " << text.toStdString();
    });
    view->SetLightsOn(true);
    view->SetClearColour(0.3f, 0.3f, 0.3f);
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->Create(nullptr, 0, 0, width, height, 1000);
    view->SetModel(&model, PrepareDrawData(model, DrawPasses{}));
    // The light background replaces the grey one only after the model is set. Scaled to bytes,
    // 0.75, 0.85 and 0.95 round to 191, 217 and 242, the colour IsBackground looks for.
    view->SetClearColour(0.75f, 0.85f, 0.95f);
}

void ViewScene::Frame()
{
    view->ShowLoadedModel(true);
}

QImage ViewScene::Grab() { return view->grabFramebuffer().convertToFormat(QImage::Format_RGB888); }

bool IsBackground(QColor c)
{
    const QColor background(191, 217, 242);
    return std::abs(c.red() - background.red()) <= 1 && std::abs(c.green() - background.green()) <= 1 &&
           std::abs(c.blue() - background.blue()) <= 1;
}

std::unique_ptr<GLView> MakeCurrentView()
{
    auto view = std::make_unique<GLView>();
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->Create(nullptr, 0, 0, 64, 48, 1000);
    // The grab renders once, which gives the widget its context; makeCurrent then leaves that
    // context current for the caller's GL calls.
    view->grabFramebuffer();
    view->makeCurrent();
    return view;
}

ImageDifference CompareImages(const QImage& a, const QImage& b, int tolerance)
{
    ImageDifference d;
    // Images of different sizes count as the worst case: largest is 255 and every pixel of a is
    // over.
    if (a.size() != b.size()) {
        d.largest = 255;
        d.pixelsOver = a.width() * a.height();
        return d;
    }
    // Both images become three bytes per pixel, so scan lines can be indexed as col * 3 + k.
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int col = 0; col < x.width(); ++col) {
            // A pixel's difference is its worst channel. For example, (10, 20, 30) against (12,
            // 20, 45) gives 15, which is over a tolerance of 8 but not of 24.
            int worst = 0;
            for (int k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(p[col * 3 + k] - q[col * 3 + k]));
            d.largest = std::max(d.largest, worst);
            if (worst > tolerance)
                ++d.pixelsOver;
        }
    }
    return d;
}

void ExpectMatchesBaseline(const QImage& image, const std::string& name)
{
    const QString path = QString::fromStdString(std::string(TARVELLE_TEST_DATA_DIR) + "/view/" + name + ".png");
    // Any value, even an empty one, rewrites the PNG and skips the comparison.
    if (std::getenv("TARVELLE_UPDATE_BASELINES")) {
        ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
        return;
    }
    const QImage baseline(path);
    ASSERT_FALSE(baseline.isNull()) << "no baseline " << path.toStdString();
    // Rasterisers differ slightly at antialiased edges; whole shapes may not.
    const ImageDifference d = CompareImages(image, baseline, 24);
    // At most one pixel in 200 may differ by more than 24 levels, which is 96 pixels at the
    // default 160 by 120.
    EXPECT_LE(d.pixelsOver, image.width() * image.height() / 200) << name << " largest difference " << d.largest;
}

}  // namespace tarvelle
