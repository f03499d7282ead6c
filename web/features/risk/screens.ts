import type { AreaScreens } from '@/core/app/routes/screenRegistry';

export const areaScreens: AreaScreens = {
  screens: {
    AtRiskDashboard: () => import('./components/AtRiskDashboard').then((m) => ({ default: m.AtRiskDashboard })),
  },
  settingsPanels: {
    riskWeights: () => import('./components/RiskWeightsSettings').then((m) => ({ default: m.RiskWeightsSettings })),
  },
};
