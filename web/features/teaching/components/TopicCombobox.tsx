import { useEffect, useId, useRef, useState } from 'react';
import { KitBadge, KitInput } from '@/core/ui/compact/kit';
import type { WeekTopicObject } from '../utils/schemeOfWork';
import styles from './SchemeOfWork.module.css';

/** How long typing must pause before the topics are searched. */
export const TOPIC_SEARCH_DELAY_MS = 300;

export interface TopicComboboxProps {
  value: WeekTopicObject | null;
  subject: string;
  classGrade: number | null;
  school: string;
  fetchTopics: (query: { subject: string; classGrade: number; search?: string }) => Promise<WeekTopicObject[]>;
  onCreate?: (topic: {
    school: string;
    subject: string;
    classGrade: number;
    title: string;
  }) => Promise<WeekTopicObject | null | undefined>;
  onChange: (topic: WeekTopicObject) => void;
  disabled?: boolean;
}

const sameTitle = (a: string | null | undefined, b: string) => (a ?? '').trim().toLowerCase() === b.toLowerCase();

/** A curriculum topic picked by searching the library, or added to it under the typed title. */
export function TopicCombobox({
  value,
  subject,
  classGrade,
  school,
  fetchTopics,
  onCreate,
  onChange,
  disabled = false,
}: TopicComboboxProps) {
  const [text, setText] = useState(value?.title ?? '');
  const [open, setOpen] = useState(false);
  const [found, setFound] = useState<WeekTopicObject[]>([]);
  const [searching, setSearching] = useState(false);
  const [searched, setSearched] = useState(false);
  const [adding, setAdding] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const ask = useRef(0);
  const listId = useId();
  const ready = Boolean(subject) && classGrade !== null;

  useEffect(() => setText(value?.title ?? ''), [value?.id, value?.title]);

  useEffect(() => {
    if (!open) return undefined;
    const close = (event: MouseEvent) => {
      if (box.current && !box.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', close);
    return () => document.removeEventListener('mousedown', close);
  }, [open]);

  useEffect(() => {
    if (!open || !ready) return undefined;
    const search = text.trim();
    const timer = setTimeout(() => {
      const mine = ++ask.current;
      setSearching(true);
      fetchTopics({ subject, classGrade: classGrade!, ...(search ? { search } : {}) })
        .catch(() => [])
        .then((topics) => {
          if (mine !== ask.current) return;
          setFound(topics);
          setSearched(true);
          setSearching(false);
        });
    }, TOPIC_SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [classGrade, fetchTopics, open, ready, subject, text]);

  const typed = text.trim();
  const canAdd = Boolean(typed) && Boolean(onCreate) && !found.some((t) => sameTitle(t.title, typed));

  const choose = (topic: WeekTopicObject) => {
    setText(topic.title ?? '');
    setOpen(false);
    onChange(topic);
  };

  const add = async () => {
    if (!onCreate || classGrade === null) return;
    setAdding(true);
    try {
      const created = await onCreate({ school, subject, classGrade, title: typed });
      if (created) choose(created);
    } finally {
      setAdding(false);
    }
  };

  return (
    <div className={styles.combo} ref={box}>
      <KitInput
        role="combobox"
        aria-expanded={open}
        aria-controls={listId}
        aria-label="Topic"
        value={text}
        disabled={disabled}
        readOnly={disabled}
        placeholder={ready ? 'Search or add a topic…' : 'Pick a subject first'}
        onFocus={() => !disabled && setOpen(true)}
        onChange={(event) => {
          setText(event.target.value);
          if (!disabled) setOpen(true);
        }}
      />
      {open && !disabled && (
        <ul className={styles.options} id={listId} role="listbox" aria-label="Topics">
          {searching && <li className={styles.option}>Searching…</li>}
          {!searching && searched && found.length === 0 && !canAdd && (
            <li className={styles.option}>No topics found</li>
          )}
          {found.map((topic) => (
            <li
              key={topic.id}
              role="option"
              aria-selected={topic.id === value?.id}
              className={styles.option}
              onMouseDown={(event) => event.preventDefault()}
              onClick={() => choose(topic)}
            >
              {topic.title}
              {topic.status === 'PENDING_REVIEW' && <KitBadge tone="warn">Pending</KitBadge>}
            </li>
          ))}
          {canAdd && (
            <li
              role="option"
              aria-selected={false}
              className={styles.option}
              onMouseDown={(event) => event.preventDefault()}
              onClick={() => !adding && void add()}
            >
              {adding ? 'Adding…' : `+ Add New Topic "${typed}"`}
            </li>
          )}
        </ul>
      )}
    </div>
  );
}
