// Process-wide settings.
