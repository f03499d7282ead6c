import { useEffect, useState } from 'react';
import { CardCarousel } from '@/core/ui/kit/CardCarousel';
import { stepWithin } from '../utils/facilityRules';
import { FacilityPicture } from './FacilityPicture';
import styles from './Facilities.module.css';

/** An asset's pictures one at a time, back at the first when another asset (`ownerId`) is shown. */
export function ImageCarousel({
  images,
  ownerId,
  label,
  altPrefix,
}: {
  images: string[];
  ownerId: string;
  label: string;
  altPrefix: string;
}) {
  const [index, setIndex] = useState(0);
  useEffect(() => setIndex(0), [ownerId]);
  const at = Math.min(index, images.length - 1);
  return (
    <CardCarousel
      slideCount={images.length}
      activeIndex={at}
      dotState={(i) => (i === at ? 'current' : 'default')}
      onDotClick={setIndex}
      canGoPrev={at > 0}
      canGoNext={at < images.length - 1}
      onPrev={() => setIndex(stepWithin(at, -1, images.length))}
      onNext={() => setIndex(stepWithin(at, 1, images.length))}
      ariaLabel={label}
    >
      <FacilityPicture
        className={styles.slide}
        picture={images[at]}
        alt={`${altPrefix} ${at + 1} of ${images.length}`}
      />
    </CardCarousel>
  );
}
