// The user's settings that outlive the program (QSettings).
#ifndef VELTRANE_APP_SETTINGS_H_
#define VELTRANE_APP_SETTINGS_H_

#include <QByteArray>
#include <QString>
#include <string>

#include "labels/label_layout.h"

namespace veltrane::app {

// The name of the user's library, written into generated 801 $b.
QString InstitutionName();
void SetInstitutionName(const QString& name);

// The label layout the user last chose in the layout dialog; the default
// layout for numbers never saved or out of their range.
LabelLayout SavedLabelLayout();
void SaveLabelLayout(const LabelLayout& layout);

// Where the purchasing database is: the file "veldata.db" in the working
// folder, or a PostgreSQL server named by a URI. The URI is saved without its
// password (the stations keep that in ~/.pgpass).
struct DatabaseChoice {
  bool server = false;
  QString uri;
};
DatabaseChoice SavedDatabaseChoice();
void SaveDatabaseChoice(const DatabaseChoice& choice);

// The main window's size, position and maximised state as
// QWidget::saveGeometry() gives them; empty when never saved.
QByteArray SavedWindowGeometry();
void SaveWindowGeometry(const QByteArray& geometry);

// The database the program opens at start: the environment variable
// VELTRANE_DB when it is set, else the saved choice.
std::string DatabaseToOpen();

}  // namespace veltrane::app

#endif  // VELTRANE_APP_SETTINGS_H_
