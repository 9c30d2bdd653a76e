#pragma once
// Read-only text fields that look read-only: the window's background behind their text, as a
// desktop's read-only entry, while their text can still be selected and copied.
class QLineEdit;

// Keeps the field's look in step with its read-only state from now on, whoever changes it.
void follow_read_only_look(QLineEdit* field);
