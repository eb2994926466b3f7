#pragma once
// The shell's "&Yeni..." command (YENIDOSYAGIR): the editing windows hand their edits to the model and
// close, the new-file dialog registers the formula code and creates the empty file, and the shell opens
// it; the opening fills the nutrient rows of the chosen animal type (GETBMFROMHTBS).
class SSHELLWINDOW;

// Installs YENIDOSYAGIR as a shell command (a shell extension).
void installNewFileCommand(SSHELLWINDOW& shell);
// The shell's fillNewProblem hook: the nutrient rows of the animal type chosen in the last "Yeni...".
void fillNewProblemForAnimalType(SSHELLWINDOW& shell);
// The animal type handed from the dialog to the opening (0 for none).
int newAnimalType(const SSHELLWINDOW& shell);
