import type { CassScorePolicy } from '@qen/contract';
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import { KitBadge } from '@/core/ui/compact/kit';
import { cassRowTotal, copyRows, type CassComponent, type CassRow } from '../utils/cassGrid';
import { CassScoreCell } from './CassScoreCell';
import styles from './TeacherCass.module.css';

export interface CassGridProps {
  rows: readonly CassRow[];
  components: readonly CassComponent[];
  policy: CassScorePolicy;
  editable: boolean;
  isLocked: (row: CassRow) => boolean;
  published: (row: CassRow) => boolean;
  onChange: (rows: CassRow[]) => void;
}

const weightOf = (c: CassComponent) => Number(c.percentage ?? 0) || 0;

/** The sheet's table: one row per student, a cell per component, the total and the comment. */
export function CassGrid({ rows, components, policy, editable, isLocked, published, onChange }: CassGridProps) {
  const change = (index: number, edit: (row: CassRow) => void) => {
    const next = copyRows(rows);
    edit(next[index]);
    onChange(next);
  };
  const totalWeight = components.reduce((sum, c) => sum + weightOf(c), 0);
  return (
    <div className={styles.gridWrap}>
      <table className={styles.grid}>
        <thead>
          <tr>
            <th>SN</th>
            <th>Student</th>
            {components.map((c) => (
              <th key={c.id}>
                {titleCase(c.name ?? '')}
                <span className={styles.outOf}>out of {weightOf(c)}</span>
              </th>
            ))}
            <th>
              Total<span className={styles.outOf}>out of {totalWeight}</span>
            </th>
            <th>Comment</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((row, i) => {
            const locked = isLocked(row);
            const name = formatPersonName(row.student);
            return (
              <tr key={row.student.id} data-student={row.student.id}>
                <td>{i + 1}</td>
                <td>
                  <div className={styles.name}>{name}</div>
                  <div className={styles.studentId}>{row.student.studentId}</div>
                  {published(row) && <KitBadge tone="warn">Report published</KitBadge>}
                </td>
                {components.map((c) => (
                  <td key={c.id}>
                    <CassScoreCell
                      label={`${name} ${c.name ?? ''}`}
                      value={row.scores[c.id] ?? null}
                      status={row.status[c.id] ?? null}
                      weight={c.percentage}
                      fromTest={!!row.fromTest[c.id]}
                      disabled={locked || !editable || !!row.fromTest[c.id]}
                      onChange={({ status, percentage }) =>
                        change(i, (r) => {
                          r.scores[c.id] = percentage;
                          if (status) r.status[c.id] = status;
                          else delete r.status[c.id];
                        })
                      }
                    />
                  </td>
                ))}
                <td className={styles.total}>{cassRowTotal(row, components, policy)}</td>
                <td>
                  <input
                    className={styles.comment}
                    placeholder="Comment"
                    aria-label={`${name} comment`}
                    value={row.comment}
                    disabled={locked || !editable}
                    onChange={(event) => {
                      const comment = event.target.value;
                      change(i, (r) => {
                        r.comment = comment;
                      });
                    }}
                  />
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
