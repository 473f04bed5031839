#pragma once
// How far two pictures of one model at one camera agree: the model's
// coverage (pixels not within a level of the background colour), the share
// of the model's pixels that differ by more than 64 levels in any channel,
// and the mean grey level of the model's pixels in each.

#include <QImage>

#include <cmath>
#include <cstdlib>

namespace tarvelle {

struct PictureAgreement {
    double coverageDiffPct = 0.0;  // |coverage A - coverage B| over coverage A
    double differPct = 0.0;        // over the pixels of the model in either
    double greyA = 0.0;
    double greyB = 0.0;
    double greyDiffPct = 0.0;  // |grey A - grey B| over grey A
    bool ok = false;           // both show some of the model
};

inline bool NearColour(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

inline PictureAgreement ComparePictures(const QImage& a, const QImage& b, QRgb background)
{
    PictureAgreement result;
    if (a.size() != b.size())
        return result;
    long coveredA = 0;
    long coveredB = 0;
    long either = 0;
    long differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            const bool inA = !NearColour(pa, background, 1);
            const bool inB = !NearColour(pb, background, 1);
            if (inA) {
                ++coveredA;
                result.greyA += qGray(pa);
            }
            if (inB) {
                ++coveredB;
                result.greyB += qGray(pb);
            }
            if (inA || inB) {
                ++either;
                differ += NearColour(pa, pb, 64) ? 0 : 1;
            }
        }
    }
    if (coveredA == 0 || coveredB == 0)
        return result;
    result.greyA /= static_cast<double>(coveredA);
    result.greyB /= static_cast<double>(coveredB);
    result.coverageDiffPct = 100.0 * static_cast<double>(std::labs(coveredA - coveredB)) / coveredA;
    result.differPct = 100.0 * static_cast<double>(differ) / static_cast<double>(either);
    result.greyDiffPct = 100.0 * std::abs(result.greyA - result.greyB) / result.greyA;
    result.ok = true;
    return result;
}

}  // namespace tarvelle
