import { Fragment, type ReactNode } from 'react';
import styles from './Help.module.css';

const escapePattern = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/**
 * The text with every occurrence of the query marked, compared without regard
 * to case and taken literally. A blank query marks nothing. Everything is
 * rendered as text, so markup typed in the query or held in the text shows as typed.
 */
export function highlightMatches(text: string, query: string): ReactNode {
  if (!query || query.trim() === '') return text;
  const parts = text.split(new RegExp(`(${escapePattern(query)})`, 'gi'));
  return parts.map((part, i) =>
    i % 2 === 1 ? (
      <mark key={i} className={styles.hl}>
        {part}
      </mark>
    ) : (
      <Fragment key={i}>{part}</Fragment>
    ),
  );
}
