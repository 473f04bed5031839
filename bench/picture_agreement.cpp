// How far two pictures of one model at one camera agree: the model's
// coverage (pixels that are not the background colour, taken from the
// first picture's corner), the share of the model's pixels that differ by
// more than 64 levels in any channel, and the mean grey level of the
// model's pixels in each. Prints one line of "name value" pairs:
//   coverage_diff_pct  |coverage A - coverage B| over coverage A, in %
//   differ_pct         pixels differing by more than 64 levels, over the
//                      model's pixels in either picture, in %
//   grey_a grey_b      the mean grey of the model's pixels
//   grey_diff_pct      |grey A - grey B| over grey A, in %
//   bench_picture_agreement A.png B.png

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_picture_agreement A.png B.png\n");
        return 2;
    }
    const QImage a = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    if (a.isNull() || b.isNull() || a.size() != b.size()) {
        std::fprintf(stderr, "bench_picture_agreement: two pictures of one size are needed\n");
        return 1;
    }
    const QRgb background = a.pixel(0, 0);
    long coveredA = 0;
    long coveredB = 0;
    long either = 0;
    long differ = 0;
    double greyA = 0.0;
    double greyB = 0.0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            const bool inA = !Near(pa, background, 1);
            const bool inB = !Near(pb, background, 1);
            if (inA) {
                ++coveredA;
                greyA += qGray(pa);
            }
            if (inB) {
                ++coveredB;
                greyB += qGray(pb);
            }
            if (inA || inB) {
                ++either;
                differ += Near(pa, pb, 64) ? 0 : 1;
            }
        }
    }
    if (coveredA == 0 || coveredB == 0) {
        std::fprintf(stderr, "bench_picture_agreement: a picture shows no model\n");
        return 1;
    }
    greyA /= static_cast<double>(coveredA);
    greyB /= static_cast<double>(coveredB);
    std::printf("coverage_diff_pct %.3f differ_pct %.3f grey_a %.2f grey_b %.2f grey_diff_pct %.3f\n",
                100.0 * std::abs(coveredA - coveredB) / static_cast<double>(coveredA),
                100.0 * static_cast<double>(differ) / static_cast<double>(either), greyA, greyB,
                100.0 * std::abs(greyA - greyB) / greyA);
    return 0;
}
