#include "menu/dovov_ozuzu_main_manager.h"

#include "engine/core/reflect.h"

dovo::Ref<DovovOzuzuMainManager> DovovOzuzuMainManager::Instance;

DOVO_REFLECT(DovovOzuzuMainManager, type) {
    type.Base<dovo::Behaviour>()
        .Static("isFromGamePlay", &DovovOzuzuMainManager::isFromGamePlay)
        .Static("isShowRewardedInter", &DovovOzuzuMainManager::isShowRewardedInter)
        .Static("isShowAd", &DovovOzuzuMainManager::isShowAd)
        .Static("Instance", &DovovOzuzuMainManager::Instance);
}
