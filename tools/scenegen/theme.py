"""The look every scene of the game shares: colours, type sizes, and the styles of buttons,
cards and the canvas. The UI building blocks in `ui` draw with these; a generator that needs
a colour of its own takes it from here when it is part of the look, and keeps it local when
it only belongs to one picture (a vehicle's paint, a wall)."""

# Colours: warm white cards with a green header, dark text, bold buttons.
INK = "#2D3436"
WHITE = "#FFFFFF"
CARD = "#FDFBF6"
BACKDROP = [0.04, 0.08, 0.12, 0.62]
CHIP = [0.11, 0.17, 0.23, 0.82]
GREEN = "#2E9E5B"
BLUE = "#2D7DD2"
ORANGE = "#F29E4C"
RED = "#D64545"
SLATE = "#5C6B7A"
GOLD = "#F2C230"

# Type: the built-in font, sized in units of the reference canvas.
BODY_SIZE = 28
TITLE_SIZE = 40
BOLD = "Bold"

# The canvas every screen is laid out on. It matches the screen's height: every screen is 720
# units tall, and as wide as its shape makes it (960 at 4:3, 1280 at 16:9, 1560 at 19.5:9, 1680
# at 21:9). The ad banners are sized by the screen's height too (a dp is the short side over
# 360), so in these units they keep one size on every screen and one layout clears them all:
# slot 0 is TOP_BANNER at the top centre, slot 1 a strip BOTTOM_BANNER tall along the bottom.
# Things anchored to a side keep their distance from it; the middle widens.
REFERENCE_RESOLUTION = [1280, 720]
MATCH_WIDTH_OR_HEIGHT = 1
NARROWEST = 960
TOP_BANNER = (640, 100)
BOTTOM_BANNER = 108
# Where a panel's card may lie with both banners up: below the top one, above the bottom one.
CARD_TOP = 112
CARD_BOTTOM = 720 - BOTTOM_BANNER - 12

# Buttons: a tinted rounded image, darkened while pressed, with a bold caption.
BUTTON_SPRITE = "rounded"
BUTTON_PRESSED = [0.8, 0.8, 0.8, 1]
BUTTON_CAPTION = WHITE
BUTTON_CAPTION_MARGIN = 4

# Cards (modal panels): a rounded card on a dimmed backdrop under a coloured header.
PANEL_SPRITE = "rounded"
HEADER = GREEN
HEADER_HEIGHT = 84
