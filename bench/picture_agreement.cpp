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

#include <cstdio>

#include "bench/picture_agreement.h"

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
    const tarvelle::PictureAgreement d = tarvelle::ComparePictures(a, b, a.pixel(0, 0));
    if (!d.ok) {
        std::fprintf(stderr, "bench_picture_agreement: a picture shows no model\n");
        return 1;
    }
    std::printf("coverage_diff_pct %.3f differ_pct %.3f grey_a %.2f grey_b %.2f grey_diff_pct %.3f\n",
                d.coverageDiffPct, d.differPct, d.greyA, d.greyB, d.greyDiffPct);
    return 0;
}
