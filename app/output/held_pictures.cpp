/*
 * Keeps each picture in order, dropping its bytes when they exceed the bound left.
 */
#include "app/output/held_pictures.h"

namespace tarvelle {

void HeldPictures::Hold(HeldPicture picture)
{
    if (picture.bytes.size() > byteBound_ - bytes_)
        picture.bytes.clear();
    bytes_ += picture.bytes.size();
    held_.push_back(std::move(picture));
}

}  // namespace tarvelle
