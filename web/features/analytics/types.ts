import type { AnalyticsSection, DetailTable } from '@/core/data/analytics/schoolAnalytics';

/** What the page knows of one section: its figures, or that they are loading, failed or need a connection. */
export interface SectionState {
  key: string;
  data?: AnalyticsSection;
  loading?: boolean;
  error?: string;
  offline?: boolean;
}

/** A detail table as a drawer opens it (its key kept for the file name and the tests). */
export type OpenDetail = DetailTable & { key?: string };
