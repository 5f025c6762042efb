#pragma once
// Callbacks chosen by a boolean, so a branch reads as one call. Stateless.
// The second callback is spelled `falseLamda`, as the kit has always spelled it.
namespace OrvikGameKit::Extensions {

class BooleanExtensions {
public:
    BooleanExtensions() = delete;

    template <class TrueLambda>
    static void If(bool value, TrueLambda&& trueLambda) {
        if (value) trueLambda();
    }

    template <class TrueLambda>
    static void IfNot(bool value, TrueLambda&& trueLambda) {
        if (!value) trueLambda();
    }

    template <class TrueLambda, class FalseLamda>
    static void IfOrElse(bool value, TrueLambda&& trueLambda, FalseLamda&& falseLamda) {
        if (value) {
            trueLambda();
        } else {
            falseLamda();
        }
    }

    template <class TrueLambda, class FalseLamda>
    static void IfNotOrElse(bool value, TrueLambda&& trueLambda, FalseLamda&& falseLamda) {
        if (!value) {
            trueLambda();
        } else {
            falseLamda();
        }
    }
};

}  // namespace OrvikGameKit::Extensions
