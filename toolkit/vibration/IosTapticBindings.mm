// The iOS native side of IosTapticManager: UIKit's feedback generators behind four C
// functions. Compiled only by an iOS build (toolkit/CMakeLists.txt); main thread only.
#import <UIKit/UIKit.h>

extern "C" {

void pellorTapticNotification(int type) {
  UINotificationFeedbackType kind = type == 1   ? UINotificationFeedbackTypeWarning
                                    : type == 2 ? UINotificationFeedbackTypeError
                                                : UINotificationFeedbackTypeSuccess;
  UINotificationFeedbackGenerator* generator = [[UINotificationFeedbackGenerator alloc] init];
  [generator notificationOccurred:kind];
}

void pellorTapticImpact(int style) {
  UIImpactFeedbackStyle kind = style == 1   ? UIImpactFeedbackStyleMedium
                               : style == 2 ? UIImpactFeedbackStyleHeavy
                                            : UIImpactFeedbackStyleLight;
  UIImpactFeedbackGenerator* generator = [[UIImpactFeedbackGenerator alloc] initWithStyle:kind];
  [generator impactOccurred];
}

void pellorTapticSelection() {
  UISelectionFeedbackGenerator* generator = [[UISelectionFeedbackGenerator alloc] init];
  [generator selectionChanged];
}

// Phones from the iPhone 7 on have the haptic engine; the generators do nothing elsewhere.
bool pellorTapticIsSupport() { return UIDevice.currentDevice.userInterfaceIdiom == UIUserInterfaceIdiomPhone; }
}
