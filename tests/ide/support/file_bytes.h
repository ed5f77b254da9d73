#pragma once

// Files the download tests lay out: an object program and the settings file beside it.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

namespace zepbc::ide::testing {

inline void WriteBytes(const QString& path, const std::vector<std::uint8_t>& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace zepbc::ide::testing
