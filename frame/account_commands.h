#pragma once
// The user-account commands of the programs' menus: the account dialog over an owner window, modal and
// centred. The caller reads no result; the dialog checks and writes the user table itself.
class QWidget;

// "Yeni Kullanıcı Ekle": adds a user.
void ADDNEWUSER(QWidget* owner);
// "Ad ve Parola Değiştir": changes the logged-in user's name and password.
void CHANGEUANDP(QWidget* owner);
