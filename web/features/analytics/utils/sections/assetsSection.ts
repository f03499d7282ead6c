/** "Facilities, equipment and maintenance": what the school has, what is out of use, and the repairs reported. */
import { adminLinks } from '@/core/app/routes/roleLinks';
import {
  analyticsSelect,
  analyticsSelectOne,
  countChart,
  detailTable,
  enumLabel,
  finishSection,
  formatCount,
  formatPercent,
  labelCounts,
  notDeletedSql,
  percentOf,
  termDateFilter,
  tile,
  toNumber,
  worst,
  type AnalyticsContext,
  type AnalyticsSection,
  type DetailRow,
} from '@/core/data/analytics/schoolAnalytics';
import { codeSql, countWhen, dayText, orDash, schoolOrUnsetSql } from './sectionSql';

interface LogRow {
  id: string;
  issue: string | null;
  status: string | null;
  dateReported: string | null;
  itemKind: string | null;
  itemId: string | null;
  itemName: string | null;
}

/** Items a log may be about, joined only while they still exist. */
const live = (alias: string) => notDeletedSql(alias);
const ITEM_NAME_SQL = `COALESCE(f.name, e.name,
    CASE WHEN ue.name IS NOT NULL THEN TRIM(ue.name || ' ' || COALESCE(u.label, '')) END,
    COALESCE(NULLIF(TRIM(v.name), ''), v.registration_number),
    CASE WHEN r.id IS NOT NULL THEN 'Room ' || r.room_number END)`;

const LOG_COLUMNS = [
  { key: 'reported', label: 'Reported' },
  { key: 'item', label: 'Item' },
  { key: 'issue', label: 'Issue' },
  { key: 'status', label: 'Status' },
];

export async function loadAssetsSection(context: AnalyticsContext): Promise<AnalyticsSection> {
  const school = context.schoolId;
  const reported = termDateFilter(context, 'm.date_reported');
  const [facilities, types, equipment, unitStatuses, logs] = await Promise.all([
    analyticsSelectOne<{ facilities: number; capacity: number; outOfUse: number }>(
      context,
      `SELECT COUNT(*) AS facilities, COALESCE(SUM(f.capacity), 0) AS capacity,
         ${countWhen(`f.is_available = 0 OR ${codeSql('f.status')} LIKE '%MAINTENANCE%'`)} AS outOfUse
       FROM facilities f WHERE f.school_id = ? AND ${notDeletedSql('f')}`,
      [school],
    ),
    analyticsSelect<{ label: string | null; count: number }>(
      context,
      `SELECT ${codeSql('f.type')} AS label, COUNT(*) AS count FROM facilities f
       WHERE f.school_id = ? AND ${notDeletedSql('f')} GROUP BY label ORDER BY count DESC, label`,
      [school],
    ),
    analyticsSelectOne<{ kinds: number; units: number }>(
      context,
      `SELECT (SELECT COUNT(*) FROM equipment e WHERE ${schoolOrUnsetSql('e')} AND ${notDeletedSql('e')}) AS kinds,
         (SELECT COUNT(*) FROM equipment_units u WHERE u.school_id = ? AND ${notDeletedSql('u')}) AS units`,
      [school, school],
    ),
    analyticsSelect<{ label: string | null; count: number }>(
      context,
      `SELECT ${codeSql('u.status')} AS label, COUNT(*) AS count FROM equipment_units u
       WHERE u.school_id = ? AND ${notDeletedSql('u')} GROUP BY label ORDER BY count DESC, label`,
      [school],
    ),
    analyticsSelect<LogRow>(
      context,
      `SELECT m.id AS id, m.issue AS issue, m.status AS status, m.date_reported AS dateReported,
         COALESCE(NULLIF(TRIM(m.item_type_ref), ''), m.item_type) AS itemKind, m.item_id AS itemId,
         ${ITEM_NAME_SQL} AS itemName
       FROM maintenance_logs m
       LEFT JOIN facilities f ON f.id = m.item_id AND ${live('f')}
       LEFT JOIN equipment e ON e.id = m.item_id AND ${live('e')}
       LEFT JOIN equipment_units u ON u.id = m.item_id AND ${live('u')}
       LEFT JOIN equipment ue ON ue.id = u.parent_id AND ${live('ue')}
       LEFT JOIN transportation v ON v.id = m.item_id AND ${live('v')}
       LEFT JOIN rooms r ON r.id = m.item_id AND ${live('r')}
       WHERE ${schoolOrUnsetSql('m')} AND ${notDeletedSql('m')}${reported.sql}
       ORDER BY m.date_reported IS NULL, m.date_reported DESC`,
      [school, ...reported.params],
    ),
  ]);

  const isResolved = (log: LogRow) =>
    String(log.status ?? '')
      .trim()
      .toUpperCase() === 'RESOLVED';
  const resolved = logs.filter(isResolved).length;
  const open = logs.filter((log) => !isResolved(log));
  const perItem = new Map<string, { name: string; count: number }>();
  const perKind = new Map<string, number>();
  for (const log of logs) {
    const kind = enumLabel(log.itemKind);
    perKind.set(kind, (perKind.get(kind) ?? 0) + 1);
    if (!log.itemId) continue;
    const item = perItem.get(log.itemId) ?? { name: log.itemName || 'Unknown item', count: 0 };
    item.count += 1;
    perItem.set(log.itemId, item);
  }
  const mostReported = [...perItem.values()].sort((a, b) => b.count - a.count)[0];
  const outOfUse = toNumber(facilities.outOfUse);
  const logRow = (log: LogRow): DetailRow => ({
    reported: dayText(log.dateReported),
    item: log.itemName || enumLabel(log.itemKind),
    issue: orDash(log.issue),
    status: enumLabel(log.status),
    to: adminLinks.maintenanceLogs(),
  });

  return finishSection({
    key: 'assets',
    title: 'Facilities, equipment and maintenance',
    route: adminLinks.facilities(),
    routeLabel: 'Open assets',
    tiles: [
      tile('Facilities', formatCount(facilities.facilities), { hint: `Capacity ${formatCount(facilities.capacity)}` }),
      tile('Facilities out of use', formatCount(outOfUse), outOfUse > 0 ? { tone: 'amber' } : {}),
      tile('Equipment kinds', formatCount(equipment.kinds), { to: adminLinks.assetEquipment() }),
      tile('Equipment units', formatCount(equipment.units)),
      tile('Maintenance logs', formatCount(logs.length), { detail: 'logs' }),
      tile('Open issues', formatCount(open.length), {
        detail: 'open',
        ...(open.length > 0 ? { tone: 'red' as const } : {}),
      }),
      tile(
        'Resolved',
        formatCount(resolved),
        logs.length > 0 ? { hint: `${formatPercent(percentOf(resolved, logs.length))} of logs` } : {},
      ),
    ],
    bests: [mostReported && worst('Most reported item', mostReported.name, `${formatCount(mostReported.count)} logs`)],
    charts: [
      countChart('doughnut', 'Facilities by type', labelCounts(types)),
      countChart('doughnut', 'Equipment units by status', labelCounts(unitStatuses)),
      countChart(
        'bar',
        'Maintenance logs by kind of item',
        [...perKind].map(([label, count]) => ({ label, count })),
        'Logs',
      ),
    ],
    details: {
      logs: detailTable('Maintenance logs', LOG_COLUMNS, logs.slice(0, 1000).map(logRow)),
      open: detailTable('Open maintenance issues', LOG_COLUMNS, open.map(logRow)),
    },
  });
}
