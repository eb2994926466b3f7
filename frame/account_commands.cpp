/*
 * Both menu commands go through one helper that differs only in caption and add flag, and return
 * once the user has closed the dialog.
 */
#include "frame/account_commands.h"

#include "frame/new_password_dialog.h"
#include "platform/window_placement.h"

namespace {

void runAccountDialog(QWidget* owner, const QString& caption, bool addUser) {
    NEWPASSWORDDIALOG dialog(owner, {caption, addUser});
    QZMOVEWINDOW(&dialog, 3);
    dialog.exec();
}

}  // namespace

void ADDNEWUSER(QWidget* owner) { runAccountDialog(owner, NEWPASSWORDDIALOG::addCaption(), true); }

void CHANGEUANDP(QWidget* owner) { runAccountDialog(owner, NEWPASSWORDDIALOG::changeCaption(), false); }
