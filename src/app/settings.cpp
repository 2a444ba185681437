/*
 * Keeps the user's lasting settings in the default QSettings store: the institution name, the
 * label layout numbers, the database choice and the main window geometry. Each setter writes its
 * keys and then syncs at once. SavedLabelLayout checks each stored number against its setting's
 * range before using it. DatabaseToOpen puts the environment override ahead of the saved database
 * choice.
 */
#include "app/settings.h"

#include <QSettings>

#include "db/database_name.h"
#include "db/pg_connection.h"

namespace veltrane::app {
namespace {
constexpr char kInstitutionKey[] = "institution/name";
// A QString prefix rather than a char array, so it can be joined with each setting's key by +.
const QString kLabelLayoutGroup = QStringLiteral("labels/");
constexpr char kDatabaseServerKey[] = "database/server";
constexpr char kDatabaseUriKey[] = "database/uri";
constexpr char kWindowGeometryKey[] = "window/geometry";
}  // namespace

QString InstitutionName() {
  return QSettings().value(kInstitutionKey).toString();
}

void SetInstitutionName(const QString& name) {
  QSettings settings;
  // Stored trimmed, so "  My Library " is saved as "My Library".
  settings.setValue(kInstitutionKey, name.trimmed());
  settings.sync();
}

LabelLayout SavedLabelLayout() {
  QSettings settings;
  LabelLayout layout;
  for (const LabelLayoutSetting& setting : LabelLayoutSettings()) {
    bool ok = false;
    double value =
        settings.value(kLabelLayoutGroup + setting.key).toDouble(&ok);
    // A stored text that is not a number (ok false) or a number outside [min, max] leaves that
    // field at LabelLayout's default, as the layout was built.
    if (ok && value >= setting.min && value <= setting.max) {
      setting.value(layout) = value;
    }
  }
  return layout;
}

void SaveLabelLayout(const LabelLayout& layout) {
  QSettings settings;
  // setting.value is used as an assignable accessor, so it is given a non-const copy rather than
  // the const argument.
  LabelLayout copy = layout;
  for (const LabelLayoutSetting& setting : LabelLayoutSettings()) {
    settings.setValue(kLabelLayoutGroup + setting.key, setting.value(copy));
  }
  settings.sync();
}

DatabaseChoice SavedDatabaseChoice() {
  QSettings settings;
  // Missing keys read as false and an empty string, which is the database file choice.
  return {settings.value(kDatabaseServerKey).toBool(),
          settings.value(kDatabaseUriKey).toString()};
}

void SaveDatabaseChoice(const DatabaseChoice& choice) {
  QSettings settings;
  settings.setValue(kDatabaseServerKey, choice.server);
  // The URI is trimmed and stripped of its password before it is written; the server flag is
  // stored as given.
  settings.setValue(kDatabaseUriKey, QString::fromStdString(UriWithoutPassword(
                                         choice.uri.trimmed().toStdString())));
  settings.sync();
}

QByteArray SavedWindowGeometry() {
  // An empty array when the key was never saved.
  return QSettings().value(kWindowGeometryKey).toByteArray();
}

void SaveWindowGeometry(const QByteArray& geometry) {
  QSettings settings;
  settings.setValue(kWindowGeometryKey, geometry);
  settings.sync();
}

std::string DatabaseToOpen() {
  if (std::optional<std::string> named = DatabaseFromEnvironment()) {
    return *named;
  }
  const DatabaseChoice choice = SavedDatabaseChoice();
  // With the server flag off, any saved URI is ignored and the default file is opened.
  return choice.server ? choice.uri.toStdString() : kDefaultDatabaseFile;
}

}  // namespace veltrane::app
