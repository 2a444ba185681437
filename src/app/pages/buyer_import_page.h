// The page "导入采购方MARC数据": imports the buyer's MARC file into the
// purchasing database with a copy count per record, and writes the buyer's
// ISBNs as an ISBN list.
#ifndef VELTRANE_APP_PAGES_BUYER_IMPORT_PAGE_H_
#define VELTRANE_APP_PAGES_BUYER_IMPORT_PAGE_H_

#include <QWidget>

#include "app/operation_runner.h"
#include "app/page_context.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace veltrane::app {

class BuyerImportPage : public QWidget {
  Q_OBJECT
 public:
  explicit BuyerImportPage(const PageContext& context,
                           QWidget* parent = nullptr);

  // Shows "本系统数据库中已存 N 条记录" with the rows table buyer holds now
  // (after each import, a browse, and each time the page is shown); nothing
  // when the database is not open.
  void ShowRowCount();

 private:
  void btnPn1_BrowClick();
  void PathEdited();
  void CopyBoxClicked(QCheckBox* clicked);
  void btnPn1_InputClick();
  void btnPn1_OuputClick();

  PageContext context_;
  QLineEdit* marc_file_;      // edtFileName_Pn1_MARC
  QLabel* row_count_;         // lblPrompt1
  QCheckBox* fixed_box_;      // RzCheckBox4
  QLineEdit* fixed_copies_;   // RzEdit17
  QCheckBox* field_box_;      // RzCheckBox5
  QLineEdit* copies_field_;   // RzEdit22
  QPushButton* import_;       // btnPn1_Input
  QLineEdit* isbn_file_;      // edtFileName_Pn1_ISBN
  QPushButton* export_;       // btnPn1_Ouput
  QProgressBar* export_bar_;  // RzProgressBar2
  QLabel* export_total_;      // lblPrompt2
  OperationRunner import_runner_;
  OperationRunner export_runner_;
};

}  // namespace veltrane::app

#endif  // VELTRANE_APP_PAGES_BUYER_IMPORT_PAGE_H_
