#pragma once

#include <QImage>
#include <memory>

namespace vl {

// A picture object as the container hands it to a control: shared by reference, and possibly
// empty (handle 0), which draws nothing and is not an error.
class Picture {
public:
    Picture() = default;
    explicit Picture(QImage image) : image_(std::move(image)) {}

    // 0 for an empty picture.
    quintptr handle() const { return image_.isNull() ? 0 : static_cast<quintptr>(image_.cacheKey()); }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace vl
