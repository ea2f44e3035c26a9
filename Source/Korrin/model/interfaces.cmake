# Chart element interfaces.
