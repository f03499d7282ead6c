import { mdiChevronLeft, mdiChevronRight } from '@mdi/js';
import { Icon } from '@mdi/react';
import type { ReactNode } from 'react';
import styles from './CardCarousel.module.css';

export type DotState = 'current' | 'done' | 'locked' | 'default';

export interface CardCarouselProps {
  slideCount: number;
  activeIndex: number;
  dotState?: (index: number) => DotState;
  dotEnabled?: (index: number) => boolean;
  onDotClick?: (index: number) => void;
  canGoPrev?: boolean;
  canGoNext?: boolean;
  peekPrev?: boolean;
  peekNext?: boolean;
  onPrev?: () => void;
  onNext?: () => void;
  ariaLabel?: string;
  className?: string;
  /** The current slide. */
  children?: ReactNode;
}

/** A frame of slides: the current card, peeks of its neighbours, dots and arrows. */
export function CardCarousel({
  slideCount,
  activeIndex,
  dotState = () => 'default',
  dotEnabled = () => true,
  onDotClick,
  canGoPrev = false,
  canGoNext = false,
  peekPrev = canGoPrev,
  peekNext = canGoNext,
  onPrev,
  onNext,
  ariaLabel = 'Carousel',
  className,
  children,
}: CardCarouselProps) {
  const several = slideCount > 1;
  return (
    <div className={[styles.carousel, className].filter(Boolean).join(' ')}>
      <div className={styles.stage}>
        {several && peekPrev && <div className={`${styles.peek} ${styles.peekPrev}`} aria-hidden="true" />}
        <div className={styles.card}>{children}</div>
        {several && peekNext && <div className={`${styles.peek} ${styles.peekNext}`} aria-hidden="true" />}
      </div>
      {several && (
        <div className={styles.controls}>
          <button type="button" className={styles.arrow} aria-label="Previous" disabled={!canGoPrev} onClick={onPrev}>
            <Icon path={mdiChevronLeft} size={0.9} />
          </button>
          <div role="tablist" aria-label={ariaLabel} className={styles.dots}>
            {Array.from({ length: slideCount }, (_, index) => (
              <button
                key={index}
                type="button"
                role="tab"
                aria-label={`Go to slide ${index + 1}`}
                aria-selected={index === activeIndex}
                disabled={!dotEnabled(index)}
                className={`${styles.dot} ${styles[dotState(index)] ?? ''}`}
                onClick={() => onDotClick?.(index)}
              />
            ))}
          </div>
          <button type="button" className={styles.arrow} aria-label="Next" disabled={!canGoNext} onClick={onNext}>
            <Icon path={mdiChevronRight} size={0.9} />
          </button>
        </div>
      )}
    </div>
  );
}
