import type { CSSProperties, ReactNode } from 'react';
import styles from './QuestionBank.module.css';

export interface ComponentTableData {
  head?: ReactNode;
  content: ReadonlyArray<{ head?: ReactNode; label: readonly ReactNode[]; rows: readonly ReactNode[] }>;
}

/** A titled table per content block: its header cells and its rows (each row a `<tr>`). */
export function ComponentTable({
  data,
  className,
  tableStyle,
}: {
  data: ComponentTableData;
  className?: string;
  tableStyle?: CSSProperties;
}) {
  return (
    <div className={[styles.componentTable, className].filter(Boolean).join(' ')}>
      {data.head}
      {data.content.map((block, b) => (
        <div key={b}>
          {block.head}
          <table className={styles.table} style={tableStyle}>
            <thead>
              <tr>
                {block.label.map((cell, i) => (
                  <th key={i}>{cell}</th>
                ))}
              </tr>
            </thead>
            <tbody>{block.rows}</tbody>
          </table>
        </div>
      ))}
    </div>
  );
}
