/** A section the server worked out, in the shape the section display reads. */
import type { AnalyticsSection, DetailRow, DetailTable } from '@/core/data/analytics/schoolAnalytics';
import { finishSection, type TileTone } from '@/core/data/analytics/schoolAnalytics';

const TONES = new Set(['green', 'amber', 'red']);

/** The people a server item may name. */
export interface PersonRef {
  studentId?: string | null;
  teacherId?: string | null;
  staffId?: string | null;
}

export interface ServerSection {
  key: string;
  title: string;
  note?: string | null;
  tiles?: Array<{
    label: string;
    value: string;
    hint?: string | null;
    tone?: string | null;
    detail?: string | null;
  }> | null;
  bests?: Array<{ label: string; name: string; value: string; tone?: string | null } & PersonRef> | null;
  charts?: Array<{
    type: string;
    title: string;
    labels?: string[] | null;
    series?: Array<{ label: string; data: number[] }> | null;
  }> | null;
  details?: Array<{
    key: string;
    title: string;
    columns?: Array<{ key: string; label: string; align?: string | null }> | null;
    rows?: unknown[] | null;
  }> | null;
}

export interface NormaliseOptions {
  route?: string;
  routeLabel?: string;
  personRoute: (item: PersonRef) => string | undefined;
}

/**
 * Adds the header button's route, gives every best and detail row a link from `personRoute`, and
 * turns the list of detail tables into a map by key. Missing lists count as empty, and charts
 * without labels are dropped.
 */
export function normaliseOnlineSection(section: ServerSection, options: NormaliseOptions): AnalyticsSection {
  const details: Record<string, DetailTable> = {};
  for (const detail of section.details ?? []) {
    details[detail.key] = {
      title: detail.title,
      columns: (detail.columns ?? []).map(({ key, label, align }) => ({
        key,
        label,
        ...(align === 'right' ? { align } : {}),
      })),
      rows: (detail.rows ?? []).map((raw) => {
        const row = (raw ?? {}) as DetailRow & PersonRef;
        const to = options.personRoute(row);
        return to ? { ...row, to } : row;
      }),
    };
  }
  return finishSection({
    key: section.key,
    title: section.title,
    ...(section.note ? { note: section.note } : {}),
    ...(options.route ? { route: options.route, routeLabel: options.routeLabel } : {}),
    tiles: (section.tiles ?? []).map(({ label, value, hint, tone, detail }) => ({
      label,
      value,
      ...(hint ? { hint } : {}),
      // A tone the display has no colour for is shown plain.
      ...(TONES.has(tone ?? '') ? { tone: tone as TileTone } : {}),
      ...(detail ? { detail } : {}),
    })),
    bests: (section.bests ?? []).map((item) => {
      const to = options.personRoute(item);
      return {
        label: item.label,
        name: item.name,
        value: item.value,
        tone: item.tone === 'best' ? 'best' : 'worst',
        ...(to ? { to } : {}),
      };
    }),
    charts: (section.charts ?? []).map((chart) => ({
      type: chart.type === 'line' || chart.type === 'doughnut' ? chart.type : 'bar',
      title: chart.title,
      labels: chart.labels ?? [],
      series: chart.series ?? [],
    })),
    details,
  });
}

/** The administrator's links: a student's page, else a teacher's. */
export function adminPersonRoute(item: PersonRef): string | undefined {
  if (item.studentId) return `/admin/students/${item.studentId}`;
  if (item.teacherId) return `/admin/staff/teachers/${item.teacherId}`;
  return undefined;
}
