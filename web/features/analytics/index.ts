// What other areas use of analytics: the chart and the section display (the alert centre and the
// health report show sections of their own), and the section records' CSV.
export { AnalyticsChart } from './components/AnalyticsChart';
export { AnalyticsSectionView, type AnalyticsSectionViewProps } from './components/AnalyticsSectionView';
export { analyticsSectionsCsv } from './utils/analyticsSectionsCsv';
export type { SectionState } from './types';
