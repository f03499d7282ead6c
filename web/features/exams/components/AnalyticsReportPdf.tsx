import type { ReactPdf } from '@/core/ui/documents/reactPdf';

export interface ReportStat {
  label: string;
  value: string | number;
}

export interface ReportHighlight {
  label: string;
  name: string;
  score?: string | number | null;
  /** "red" draws a red border; any other tone a green one. */
  tone?: string | null;
}

export interface ReportColumn {
  key: string;
  label: string;
  flex?: number;
}

export type ReportRow = Record<string, unknown>;

export interface ReportSection {
  heading: string;
  columns: ReportColumn[];
  rows: ReportRow[];
  badgeKeys?: string[];
  badgeKey?: string;
  toneFor?: (row: ReportRow, key: string) => string | null | undefined;
}

export interface AnalyticsReportProps {
  schoolName: string;
  schoolLogo?: string | null;
  schoolAddress?: string | null;
  title: string;
  subtitle?: string | null;
  stats?: ReportStat[];
  highlights?: ReportHighlight[];
  sections?: ReportSection[];
}

export const BADGE_TONES = {
  red: { background: '#fee2e2', text: '#b91c1c', border: '#fecaca' },
  green: { background: '#d1fae5', text: '#059669', border: '#a7f3d0' },
  amber: { background: '#fef3c7', text: '#b45309', border: '#fde68a' },
  blue: { background: '#dbeafe', text: '#007bff', border: '#bfdbfe' },
  gray: { background: '#f1f5f9', text: '#64748b', border: '#cbd5e1' },
} as const;

export type BadgeTone = keyof typeof BADGE_TONES;

/** A badge's colours; an unknown tone is gray. */
export const badgeColours = (tone: string | null | undefined) =>
  BADGE_TONES[(tone && tone in BADGE_TONES ? tone : 'gray') as BadgeTone];

/** A highlight card's border: red for "red", green for anything else. */
export const highlightBorder = (tone: string | null | undefined) => (tone === 'red' ? COLOURS.red : COLOURS.green);

const COLOURS = {
  ink: '#0f172a',
  muted: '#64748b',
  line: '#cbd5e1',
  accent: '#4ac098',
  red: '#ef4444',
  green: '#059669',
  white: '#ffffff',
  background: '#f1f5f9',
};

const STATS_PER_ROW = 4;

/** Items in rows of `size`; the last row may be shorter. */
export function inRows<T>(items: readonly T[], size = STATS_PER_ROW): T[][] {
  const rows: T[][] = [];
  for (let i = 0; i < items.length; i += size) rows.push(items.slice(i, i + size));
  return rows;
}

const cellText = (value: unknown) => (value === null || value === undefined || value === '' ? '—' : String(value));

function badgeKeysOf(section: ReportSection): string[] {
  if (section.badgeKeys) return section.badgeKeys;
  return section.badgeKey ? [section.badgeKey] : [];
}

/**
 * One A4 report that flows onto more pages: the school's header and the page footer on every page,
 * statistic tiles in rows of four, highlight cards, and tables with coloured badges. Set in
 * Helvetica, which every PDF reader carries, so the file embeds no font.
 */
export function AnalyticsReportPdf({
  pdf,
  schoolName,
  schoolLogo,
  schoolAddress,
  title,
  subtitle,
  stats = [],
  highlights = [],
  sections = [],
}: AnalyticsReportProps & { pdf: ReactPdf }) {
  const { Document, Page, View, Text, Image } = pdf;
  const muted = { color: COLOURS.muted };
  return (
    <Document title={title}>
      <Page
        size="A4"
        style={{
          fontFamily: 'Helvetica',
          fontSize: 9,
          padding: 28,
          paddingBottom: 44,
          color: COLOURS.ink,
          backgroundColor: COLOURS.background,
        }}
      >
        <View
          fixed
          style={{
            flexDirection: 'row',
            justifyContent: 'space-between',
            borderBottomWidth: 1,
            borderBottomColor: COLOURS.line,
            paddingBottom: 8,
            marginBottom: 12,
          }}
        >
          <View style={{ flexDirection: 'row', flex: 1 }}>
            {schoolLogo ? (
              <Image src={schoolLogo} style={{ width: 34, height: 34, borderRadius: 4, marginRight: 8 }} />
            ) : null}
            <View style={{ flex: 1 }}>
              <Text style={{ fontSize: 11, fontFamily: 'Helvetica-Bold' }}>{schoolName}</Text>
              {schoolAddress ? <Text style={{ fontSize: 7.5, ...muted }}>{schoolAddress}</Text> : null}
              <Text style={{ fontSize: 16, fontFamily: 'Helvetica-Bold', marginTop: 4 }}>{title}</Text>
              {subtitle ? <Text style={{ fontSize: 9, ...muted }}>{subtitle}</Text> : null}
            </View>
          </View>
          <Text style={{ fontSize: 8, ...muted }}>{new Date().toLocaleDateString()}</Text>
        </View>

        {inRows(stats).map((row, r) => (
          <View key={`stats-${r}`} wrap={false} style={{ flexDirection: 'row', marginBottom: 8 }}>
            {row.map((stat, i) => (
              <View
                key={`${stat.label}-${i}`}
                style={{
                  flex: 1,
                  backgroundColor: COLOURS.white,
                  borderTopWidth: 3,
                  borderTopColor: COLOURS.accent,
                  borderRadius: 4,
                  padding: 8,
                  marginRight: i < STATS_PER_ROW - 1 ? 8 : 0,
                }}
              >
                <Text style={{ fontSize: 13, fontFamily: 'Helvetica-Bold' }}>{cellText(stat.value)}</Text>
                <Text style={{ fontSize: 7.5, ...muted }}>{stat.label}</Text>
              </View>
            ))}
            {/* Short rows keep the tiles as wide as those of full ones. */}
            {Array.from({ length: STATS_PER_ROW - row.length }, (_, k) => (
              <View key={`gap-${k}`} style={{ flex: 1, marginLeft: 8 }} />
            ))}
          </View>
        ))}

        {highlights.length > 0 && (
          <View wrap={false} style={{ flexDirection: 'row', marginBottom: 10 }}>
            {highlights.map((h, i) => (
              <View
                key={`${h.label}-${i}`}
                style={{
                  flex: 1,
                  backgroundColor: COLOURS.white,
                  borderLeftWidth: 3,
                  borderLeftColor: highlightBorder(h.tone),
                  borderRadius: 4,
                  padding: 8,
                  marginRight: i < highlights.length - 1 ? 8 : 0,
                }}
              >
                <Text style={{ fontSize: 7.5, fontFamily: 'Helvetica-Bold', ...muted }}>{h.label}</Text>
                <Text style={{ fontSize: 11, fontFamily: 'Helvetica-Bold' }}>{h.name}</Text>
                {h.score !== undefined && h.score !== null && h.score !== '' ? (
                  <Text style={{ fontSize: 8, ...muted }}>{String(h.score)}</Text>
                ) : null}
              </View>
            ))}
          </View>
        )}

        {sections.map((section, s) => {
          const badges = badgeKeysOf(section);
          return (
            <View key={`${section.heading}-${s}`} style={{ marginBottom: 12 }}>
              <Text style={{ fontSize: 10, fontFamily: 'Helvetica-Bold', marginBottom: 4 }}>
                {section.heading.toUpperCase()}
              </Text>
              {section.rows.length === 0 ? (
                <Text style={{ fontSize: 8.5, ...muted }}>No data yet.</Text>
              ) : (
                <View style={{ backgroundColor: COLOURS.white, borderRadius: 4 }}>
                  <View
                    style={{ flexDirection: 'row', borderBottomWidth: 1, borderBottomColor: COLOURS.line, padding: 4 }}
                  >
                    {section.columns.map((column) => (
                      <Text
                        key={column.key}
                        style={{ flex: column.flex ?? 1, fontSize: 7.5, fontFamily: 'Helvetica-Bold', ...muted }}
                      >
                        {column.label.toUpperCase()}
                      </Text>
                    ))}
                  </View>
                  {section.rows.map((row, r) => (
                    <View
                      key={r}
                      wrap={false}
                      style={{
                        flexDirection: 'row',
                        padding: 4,
                        borderBottomWidth: 0.5,
                        borderBottomColor: COLOURS.line,
                      }}
                    >
                      {section.columns.map((column) => {
                        const tone = badges.includes(column.key) ? section.toneFor?.(row, column.key) : null;
                        if (!tone) {
                          return (
                            <Text key={column.key} style={{ flex: column.flex ?? 1, fontSize: 8.5 }}>
                              {cellText(row[column.key])}
                            </Text>
                          );
                        }
                        const colours = badgeColours(tone);
                        return (
                          <View key={column.key} style={{ flex: column.flex ?? 1, flexDirection: 'row' }}>
                            <Text
                              style={{
                                fontSize: 7.5,
                                color: colours.text,
                                backgroundColor: colours.background,
                                borderWidth: 0.5,
                                borderColor: colours.border,
                                borderRadius: 6,
                                paddingHorizontal: 4,
                                paddingVertical: 1,
                              }}
                            >
                              {cellText(row[column.key])}
                            </Text>
                          </View>
                        );
                      })}
                    </View>
                  ))}
                </View>
              )}
            </View>
          );
        })}

        <View
          fixed
          style={{
            position: 'absolute',
            bottom: 18,
            left: 28,
            right: 28,
            flexDirection: 'row',
            justifyContent: 'space-between',
          }}
        >
          <Text style={{ fontSize: 7.5, ...muted }}>Generated by QEN</Text>
          <Text
            style={{ fontSize: 7.5, ...muted }}
            render={({ pageNumber, totalPages }) => `Page ${pageNumber} of ${totalPages}`}
          />
        </View>
      </Page>
    </Document>
  );
}
